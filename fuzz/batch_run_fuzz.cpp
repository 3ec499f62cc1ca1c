// A CSV input goes through BatchRun to the same output, the same ending and the same summary
// whether it arrives whole, in chunks of any size, or a byte at a time (zalk-score's reader and
// the page's worker cut it wherever their reads end).
#include "batch_fuzz_input.h"
#include "batch_scoring.h"
#include "csv.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {
struct RunResult {
    std::string out;
    std::string problem; // empty when the run ended well
    std::string summary;
    bool operator==(const RunResult &) const = default;
};

RunResult run(std::string_view text, const zalk::BatchOptions &options, std::size_t chunk) {
    zalk::BatchRun batch(options);
    RunResult result;
    zalk::CsvParser parser(options.delimiter,
                           [&](const zalk::CsvRecord &record) { batch.take(record, result.out); });
    for (std::size_t at = 0; at < text.size(); at += chunk)
        parser.feed(text.substr(at, chunk));
    parser.finish();
    const zalk::Outcome finished = batch.finish();
    if (!finished.ok())
        result.problem = finished.reason();
    result.summary = batch.summary();
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const auto [options, text] = ReadBatchFuzzInput(data, size);
    const RunResult whole = run(text, options, text.size() + 1);
    FUZZ_CHECK(run(text, options, (data[0] >> 2) + 1) == whole);
    FUZZ_CHECK(run(text, options, 1) == whole);
    return 0;
}
