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

TEST(AppendCsvField, QuotesOnlyWhenNeeded) {
    std::string out;
    for (const char *field : {"plain", "a,b", "say \"x\"", "two\nlines", "semi;colon"}) {
        AppendCsvField(out, field, ',');
        out += '|';
    }
    EXPECT_EQ(out, "plain|\"a,b\"|\"say \"\"x\"\"\"|\"two\nlines\"|semi;colon|");
}

} // namespace
