#include "record_reader.h"

#include <utility>

namespace {
constexpr qint64 ChunkSize = 1 << 20;
constexpr std::size_t BatchRecords = 4096;
// A batch is handed on at this many bytes of fields too, so that a few batches of long rows
// still hold only a few megabytes.
constexpr std::size_t BatchBytes = std::size_t{1} << 20;
constexpr std::size_t BatchesInFlight = 4;
} // namespace

void BatchQueue::push(RecordBatch *batch) {
    {
        const std::lock_guard lock(mutex_);
        batches_.push_back(batch);
    }
    ready_.notify_one();
}

RecordBatch *BatchQueue::pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !batches_.empty(); });
    if (batches_.empty())
        return nullptr;
    RecordBatch *batch = batches_.front();
    batches_.pop_front();
    return batch;
}

RecordBatch *BatchQueue::pop(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!ready_.wait_for(lock, wait, [this] { return closed_ || !batches_.empty(); }) ||
        batches_.empty())
        return nullptr;
    RecordBatch *batch = batches_.front();
    batches_.pop_front();
    return batch;
}

void BatchQueue::close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    ready_.notify_all();
}

RecordReader::RecordReader(QFile &input, char delimiter)
    : input_(input), delimiter_(delimiter), pool_(BatchesInFlight) {
    for (RecordBatch &batch : pool_) {
        batch.records.resize(BatchRecords);
        empty_.push(&batch);
    }
    thread_ = std::thread([this] { run(); });
}

RecordReader::~RecordReader() {
    stop();
    thread_.join();
}

void RecordReader::done(RecordBatch *batch) {
    batch->count = 0;
    batch->bytes = 0;
    batch->last = false;
    batch->readProblem.clear();
    empty_.push(batch);
}

void RecordReader::stop() {
    empty_.close();
}

void RecordReader::run() {
    RecordBatch *batch = empty_.pop();
    std::int64_t bytesRead = 0;
    const auto handOn = [&] {
        batch->bytesRead = bytesRead;
        filled_.push(std::exchange(batch, empty_.pop()));
    };
    zalk::CsvParser parser(delimiter_, [&](zalk::CsvRecord &record) {
        if (!batch)
            return; // the scoring has stopped
        zalk::CsvRecord &slot = batch->records[batch->count++];
        // The fields change places: the parser reuses the slot's earlier vector.
        std::swap(slot.fields, record.fields);
        slot.line = record.line;
        slot.unterminatedQuote = record.unterminatedQuote;
        slot.blank = record.blank;
        slot.oversized = record.oversized;
        for (const std::string &field : slot.fields)
            batch->bytes += field.size();
        if (batch->count == batch->records.size() || batch->bytes >= BatchBytes)
            handOn();
    });
    std::vector<char> chunk(ChunkSize);
    QString problem;
    while (batch) {
        const qint64 got = input_.read(chunk.data(), ChunkSize);
        if (got < 0)
            problem = input_.errorString();
        if (got <= 0)
            break;
        parser.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        bytesRead += got;
        if (batch && batch->count > 0)
            handOn();
    }
    if (!batch)
        return;
    if (problem.isEmpty())
        parser.finish();
    if (!batch)
        return;
    batch->last = true;
    batch->readProblem = problem;
    batch->bytesRead = bytesRead;
    filled_.push(batch);
}
