#include "csv.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Parses text fed in chunks of `chunk` bytes.
std::vector<CsvRecord> parse(const std::string &text, std::size_t chunk = 1000,
                             char delimiter = ',') {
    std::vector<CsvRecord> records;
    CsvParser parser(delimiter, [&](const CsvRecord &record) { records.push_back(record); });
    for (std::size_t i = 0; i < text.size(); i += chunk)
        parser.feed(std::string_view(text).substr(i, chunk));
    parser.finish();
    return records;
}

Rows fields(const std::vector<CsvRecord> &records) {
    Rows rows;
    for (const CsvRecord &record : records)
        rows.push_back(record.fields);
    return rows;
}

TEST(CsvParser, QuotedFieldsWithDelimitersQuotesAndLineBreaks) {
    const std::string text = "a,b,c\r\n\"x,1\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nlast,,\n";
    const Rows expected = {
        {"a", "b", "c"}, {"x,1", "say \"hi\"", "two\r\nlines"}, {"last", "", ""}};
    for (std::size_t chunk : {1u, 2u, 3u, 1000u}) {
        const auto records = parse(text, chunk);
        EXPECT_EQ(fields(records), expected) << chunk;
        EXPECT_EQ(records[2].line, 4u);
    }
}

TEST(CsvParser, ByteOrderMarkAndLineEnds) {
    for (std::size_t chunk : {1u, 2u, 1000u}) {
        EXPECT_EQ(fields(parse("\xEF\xBB\xBFr,p\n1,2", chunk)), (Rows{{"r", "p"}, {"1", "2"}}));
        EXPECT_EQ(fields(parse("r,p\r\n1,2\r\n", chunk)), (Rows{{"r", "p"}, {"1", "2"}}));
        EXPECT_EQ(fields(parse("r,p\r1,2\r", chunk)), (Rows{{"r", "p"}, {"1", "2"}}));
    }
    // Bytes that only begin like a byte-order mark are text.
    EXPECT_EQ(fields(parse("\xEF\xBBx\n", 1)), (Rows{{"\xEF\xBBx"}}));
}

TEST(CsvParser, LenientAboutStrayQuotesAndReportsAnOpenQuote) {
    EXPECT_EQ(fields(parse("a\"b,\"c\"d\n")), (Rows{{"a\"b", "cd"}}));
    const auto open = parse("a,\"never closed\nmore");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].unterminatedQuote);
    EXPECT_EQ(open[0].fields, (std::vector<std::string>{"a", "never closed\nmore"}));
}

TEST(CsvParser, SemicolonDelimiterAndEmptyLines) {
    const auto records = parse("a;b\n\n1,5;2\n\"\"\n;\n\r\n", 1000, ';');
    EXPECT_EQ(fields(records), (Rows{{"a", "b"}, {""}, {"1,5", "2"}, {""}, {"", ""}, {""}}));
    std::vector<bool> blank;
    for (const CsvRecord &record : records)
        blank.push_back(record.blank);
    // Only a line without any character is blank; a quoted empty cell or a delimiter is content.
    EXPECT_EQ(blank, (std::vector<bool>{false, true, false, false, false, true}));
}

TEST(CsvParser, RowOverTheLimitIsMarkedAndNotKept) {
    const std::string huge(MaxCsvRecordBytes + 10, 'x');
    for (std::size_t chunk : {std::size_t{4096}, huge.size() + 100}) {
        const auto records = parse("a,b\n1," + huge + ",3\n20,30\n", chunk);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_TRUE(records[1].oversized);
        std::size_t kept = 0;
        for (const std::string &field : records[1].fields)
            kept += field.size();
        EXPECT_LE(kept, MaxCsvRecordBytes);
        EXPECT_EQ(records[2].fields, (std::vector<std::string>{"20", "30"}));
        EXPECT_FALSE(records[2].oversized);
        EXPECT_EQ(records[2].line, 3u);
    }
}

// Beyond the limit a record is still followed to its end a run at a time: line breaks, doubled
// quotes and the closing quote of a quoted cell all keep their meaning.
TEST(CsvParser, AQuotedCellOverTheLimitIsFollowedToItsEnd) {
    const std::string huge(MaxCsvRecordBytes, 'x');
    const std::string text = "a,b\n1,\"" + huge + "\n\"\"y,\r\nz" + huge + "\",3\n20,30\n";
    for (std::size_t chunk : {std::size_t{4096}, text.size()}) {
        const auto records = parse(text, chunk);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_TRUE(records[1].oversized);
        EXPECT_EQ(records[2].fields, (std::vector<std::string>{"20", "30"}));
        EXPECT_EQ(records[2].line, 5u) << chunk;
    }
}

TEST(CsvParser, LineNumbersCountEveryKindOfLineBreakInsideQuotes) {
    // Line 1 header, lines 2-4 one row whose cell spans three lines, line 5 the next row.
    for (const char *lineEnd : {"\n", "\r\n", "\r"}) {
        const std::string e = lineEnd;
        const std::string text = "a,b" + e + "\"x" + e + "y" + e + "z\",1" + e + "20,30" + e;
        for (std::size_t chunk : {1u, 2u, 1000u}) {
            const auto records = parse(text, chunk);
            ASSERT_EQ(records.size(), 3u);
            EXPECT_EQ(records[1].line, 2u) << chunk;
            EXPECT_EQ(records[2].line, 5u) << "line ends " << (e == "\r" ? "CR" : "LF") << chunk;
        }
    }
}

TEST(CsvParser, RowWithMoreCellsThanTheLimitIsMarkedAndNotKept) {
    // A row of empty cells costs memory by its cells, not by its few bytes.
    const std::string wide(MaxCsvRecordCells, ',');
    const std::string atLimit(MaxCsvRecordCells - 1, ',');
    const auto records = parse("a,b\n" + wide + "\n" + atLimit + "\n20,30\n", 4096);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(records[1].oversized);
    EXPECT_TRUE(records[1].fields.empty());
    EXPECT_FALSE(records[2].oversized);
    EXPECT_EQ(records[2].fields.size(), MaxCsvRecordCells);
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"20", "30"}));
}

namespace {
// `text` (ASCII and a few characters beyond) in UTF-16 with its byte-order mark.
std::string utf16(const std::u16string &text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}
} // namespace

TEST(CsvParser, Utf16FilesAreReadAsTheirText) {
    // What a spreadsheet saves as "Unicode text": UTF-16 with its mark, here with a character
    // beyond U+FFFF (a surrogate pair) that a chunk may split.
    const std::u16string text = u"retrospective;prospective;note\r\n20;30;Jos\u00e9 \U0001F600\r\n";
    const Rows expected = {{"retrospective", "prospective", "note"},
                           {"20", "30", "Jos\xC3\xA9 \xF0\x9F\x98\x80"}};
    for (const bool little : {true, false})
        for (std::size_t chunk : {1u, 2u, 3u, 1000u})
            EXPECT_EQ(fields(parse(utf16(text, little), chunk, ';')), expected)
                << (little ? "little" : "big") << " endian, chunks of " << chunk;
    // A lone surrogate and an odd last byte are replaced, never passed on as broken UTF-8.
    EXPECT_EQ(fields(parse(utf16(std::u16string{u'a', 0xD800, u'b'}, true) + "x", 1)),
              (Rows{{"a\xEF\xBF\xBD"
                     "b\xEF\xBF\xBD"}}));
    // Text that only begins like a mark is read as it is.
    EXPECT_EQ(fields(parse("\xFFx\n", 1)), (Rows{{"\xFFx"}}));
    EXPECT_EQ(fields(parse("\xFE", 1)), (Rows{{"\xFE"}}));
}

TEST(AppendCsvField, QuotesOnlyWhenNeeded) {
    std::string out;
    for (const char *field : {"plain", "a,b", "say \"x\"", "two\nlines", "semi;colon"}) {
        AppendCsvField(out, field, ',');
        out += '|';
    }
    EXPECT_EQ(out, "plain|\"a,b\"|\"say \"\"x\"\"\"|\"two\nlines\"|semi;colon|");
}

} // namespace
