// The CSV reader gives the same records whatever the chunks it is fed in: whole, in chunks of
// a size taken from the input, and byte by byte.
#include "csv.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {
// A copy of what the parser reports for one record; the defaulted comparison covers every member,
// so a difference in line number or flag counts as well as one in the fields.
struct Seen {
    std::vector<std::string> fields;
    std::size_t line;
    bool unterminatedQuote;
    bool blank;
    bool oversized;
    bool operator==(const Seen &) const = default;
};

// The chunk must be at least 1, or the loop would never advance. The last piece may be shorter, as
// substr stops at the end.
std::vector<Seen> parse(std::string_view text, char delimiter, std::size_t chunk) {
    std::vector<Seen> records;
    zalk::CsvParser parser(delimiter, [&](const zalk::CsvRecord &r) {
        records.push_back({r.fields, r.line, r.unterminatedQuote, r.blank, r.oversized});
    });
    for (std::size_t i = 0; i < text.size(); i += chunk)
        parser.feed(text.substr(i, chunk));
    parser.finish();
    return records;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const char delimiter = data[0] % 2 ? ';' : ',';
    // One byte sets both choices: 5 gives a semicolon and chunks of 3. Sizes run from 1 to 128.
    const std::size_t chunk = 1 + data[0] / 2;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    // Adding 1 keeps the chunk above zero for an empty text.
    const auto whole = parse(text, delimiter, text.size() + 1);
    FUZZ_CHECK(parse(text, delimiter, chunk) == whole);
    FUZZ_CHECK(parse(text, delimiter, 1) == whole);
    std::size_t lastLine = 0;
    for (const Seen &record : whole) {
        // Equal line numbers are allowed, but they may not go backwards.
        FUZZ_CHECK(record.line >= lastLine && record.line >= 1);
        FUZZ_CHECK(!record.blank || (record.fields.size() == 1 && record.fields[0].empty()));
        lastLine = record.line;
    }
    return 0;
}
