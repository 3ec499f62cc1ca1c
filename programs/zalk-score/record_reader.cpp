#include "record_reader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr qint64 ChunkSize = 1 << 20;
constexpr std::size_t BatchRecords = 4096;
// A batch is handed on at this many bytes of fields too, so that a few batches of long rows
// still hold only a few megabytes.
constexpr std::size_t BatchBytes = std::size_t{1} << 20;
constexpr std::size_t BatchesInFlight = 4;
// A record that cost more than this is given back to the memory once scored, so that the few
// wide rows of a file do not stay in the batches that are reused.
constexpr std::size_t KeptRecordCost = std::size_t{64} << 10;

// What a record costs in memory: its text, and each cell even when it is empty.
std::size_t costOf(const zalk::CsvRecord &record) {
    std::size_t cost = record.fields.capacity() * zalk::MaxCsvCellOverhead;
    for (const std::string &field : record.fields)
        cost += field.size();
    return cost;
}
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

RecordReader::RecordReader(int input, char delimiter)
    : input_(input), delimiter_(delimiter), pool_(BatchesInFlight) {
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        wake_[0] = wake_[1] = -1; // then a stop waits for the current read to end
    for (RecordBatch &batch : pool_) {
        batch.records.resize(BatchRecords);
        empty_.push(&batch);
    }
    thread_ = std::thread([this] { run(); });
}

RecordReader::~RecordReader() {
    stop();
    thread_.join();
    for (const int end : wake_)
        if (end >= 0)
            ::close(end);
}

void RecordReader::done(RecordBatch *batch) {
    for (std::size_t i = 0; i < batch->count; ++i)
        if (costOf(batch->records[i]) > KeptRecordCost)
            std::vector<std::string>().swap(batch->records[i].fields);
    batch->count = 0;
    batch->bytes = 0;
    batch->last = false;
    batch->readProblem.clear();
    empty_.push(batch);
}

void RecordReader::stop() {
    empty_.close();
    if (wake_[1] >= 0) {
        const char stopNow = 0;
        // One byte in an empty pipe cannot block; a second stop finds the reader gone anyway.
        [[maybe_unused]] const ssize_t woken = ::write(wake_[1], &stopNow, 1);
    }
}

bool RecordReader::awaitInput() const {
    if (wake_[0] < 0)
        return true;
    pollfd watched[2] = {{input_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return true; // let read() say what is wrong
        }
        return watched[1].revents == 0;
    }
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
        batch->bytes += costOf(slot);
        if (batch->count == batch->records.size() || batch->bytes >= BatchBytes)
            handOn();
    });
    std::vector<char> chunk(ChunkSize);
    QString problem;
    while (batch) {
        if (!awaitInput())
            return; // stopped
        const ssize_t got = ::read(input_, chunk.data(), ChunkSize);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            problem = QString::fromLocal8Bit(std::strerror(errno));
        if (got <= 0)
            break;
        // Counted before the records it completes are handed on, so progress is never behind.
        bytesRead += got;
        parser.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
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
