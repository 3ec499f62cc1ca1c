// zalk-score's reader thread over a pipe: the records it hands on, batch after batch, are the
// records the CSV parser makes of the whole text, however the writer cuts the text, and the
// last batch counts every byte. Stopped after its first batch, the reader ends at once, even
// with the writer still writing.
#include "csv.h"
#include "fuzz_check.h"
#include "record_reader.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {
using Record = std::tuple<std::vector<std::string>, std::size_t, bool, bool, bool>;

Record recordOf(const zalk::CsvRecord &record) {
    return {record.fields, record.line, record.unterminatedQuote, record.blank, record.oversized};
}

std::vector<Record> parsedWhole(std::string_view text, char delimiter) {
    std::vector<Record> records;
    zalk::CsvParser parser(delimiter,
                           [&](zalk::CsvRecord &record) { records.push_back(recordOf(record)); });
    parser.feed(text);
    parser.finish();
    return records;
}

// Writes `text` into the pipe `to` in pieces of `piece` bytes, then closes it. A reader that
// has gone makes the writes fail, which ends the writer too.
std::thread writer(int to, std::string_view text, std::size_t piece) {
    return std::thread([to, text, piece] {
        for (std::size_t at = 0; at < text.size(); at += piece) {
            const std::string_view part = text.substr(at, piece);
            if (::write(to, part.data(), part.size()) < 0)
                break;
        }
        ::close(to);
    });
}

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { FUZZ_CHECK(::pipe(ends) == 0); }
};

void readsWhatTheParserReads(std::string_view text, char delimiter, std::size_t piece) {
    Pipe pipe;
    std::thread writing = writer(pipe.ends[1], text, piece);
    std::vector<Record> records;
    {
        RecordReader reader(pipe.ends[0], delimiter);
        for (bool last = false; !last;) {
            RecordBatch *batch = reader.next(std::chrono::milliseconds(1000));
            if (!batch)
                continue;
            for (std::size_t i = 0; i < batch->count; ++i)
                records.push_back(recordOf(batch->records[i]));
            last = batch->last;
            FUZZ_CHECK(!last || batch->readProblem.isEmpty());
            FUZZ_CHECK(!last || batch->bytesRead == static_cast<std::int64_t>(text.size()));
            reader.done(batch);
        }
    }
    writing.join();
    ::close(pipe.ends[0]);
    FUZZ_CHECK(records == parsedWhole(text, delimiter));
}

void stopsAfterTheFirstBatch(std::string_view text, char delimiter, std::size_t piece) {
    Pipe pipe;
    std::thread writing = writer(pipe.ends[1], text, piece);
    {
        RecordReader reader(pipe.ends[0], delimiter);
        while (!reader.next(std::chrono::milliseconds(1000))) {
        }
        reader.stop();
    } // the reader's end must not wait for the rest of the input
    ::close(pipe.ends[0]);
    writing.join();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    // A reader that has gone must not end the process as a signal would.
    std::signal(SIGPIPE, SIG_IGN);
    const char delimiter = data[0] % 2 ? ';' : ',';
    const std::size_t piece = ((data[0] >> 1) & 0x3f) + 1;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] & 0x80)
        stopsAfterTheFirstBatch(text, delimiter, piece);
    else
        readsWhatTheParserReads(text, delimiter, piece);
    return 0;
}
