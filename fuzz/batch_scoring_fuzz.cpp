// The batch scorer gives every record after the header exactly one output row of the header's
// width plus the result columns (a blank line none), and drops nothing silently.
#include "batch_fuzz_input.h"
#include "batch_scoring.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {
std::vector<zalk::CsvRecord> records(std::string_view text, char delimiter) {
    std::vector<zalk::CsvRecord> found;
    zalk::CsvParser parser(delimiter, [&](const zalk::CsvRecord &r) { found.push_back(r); });
    parser.feed(text);
    parser.finish();
    return found;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const auto [options, text] = ReadBatchFuzzInput(data, size);
    // A header that names both columns, then the fuzzed rows, so that rows are scored.
    const auto rows = records(text, options.delimiter);
    zalk::BatchScorer scorer(options);
    zalk::CsvRecord header;
    header.fields = {"id", "retrospective", "prospective"};
    FUZZ_CHECK(scorer.setHeader(header).ok());
    const std::size_t width = header.fields.size() + zalk::BatchOutputColumns().size();
    std::size_t expectedRows = 0;
    for (const zalk::CsvRecord &row : rows) {
        std::string out;
        const bool scored = scorer.scoreRecord(row, out);
        if (row.blank) {
            FUZZ_CHECK(out.empty() && !scored);
            continue;
        }
        ++expectedRows;
        FUZZ_CHECK(out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0);
        // Read back where it stands in the output, after the header: at the start of a file its
        // first bytes could be taken for a byte-order mark.
        const auto written = records("h\r\n" + out.substr(0, out.size() - 2), options.delimiter);
        FUZZ_CHECK(written.size() == 2);
        const zalk::CsvRecord &line = written[1];
        FUZZ_CHECK(line.fields.size() == width);
        FUZZ_CHECK(scored == line.fields.back().empty());
        if (scored)
            for (std::size_t i = 0; i < header.fields.size(); ++i)
                FUZZ_CHECK(line.fields[i] == zalk::GuardFormula(row.fields[i]));
    }
    FUZZ_CHECK(scorer.scoredRows() + scorer.rejectedRows() == expectedRows);
    return 0;
}
