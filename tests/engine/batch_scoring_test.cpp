/*
 * Checks that a batch row gets the same figures as the single-case report, and that input which
 * can't be scored is refused with its reason. A BatchScorer first takes a header record that
 * locates the two score columns, then appends one delimited output line per record to the caller's
 * string. The tests split that line again with CsvParser and look at cells by position: the input
 * cells, thirteen figures, then one error cell. The last tests cover the helpers for formula-like
 * cells, the closing summary and digit grouping.
 */
#include "batch_scoring.h"
#include "number_format.h"
#include "results_report.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

CsvRecord record(std::vector<std::string> fields, std::size_t line = 2) {
    CsvRecord r;
    r.fields = std::move(fields);
    r.line = line;
    return r;
}

std::vector<std::string> cellsOf(const std::string &line) {
    std::vector<CsvRecord> records;
    CsvParser parser(',', [&](const CsvRecord &r) { records.push_back(r); });
    parser.feed(line);
    // The callers cut the line end off, so the record is delivered by finish(), not by feed().
    parser.finish();
    return records.at(0).fields;
}

// The figures the single-case report shows for the same entries.
std::vector<std::string> reportFigures(const std::string &r, const std::string &p, double rv,
                                       double pv) {
    // The figures are picked by their fixed place in the report, so adding or moving a report line
    // means changing the indexes below. The decimal separator is "." because sscanf has to read
    // the numbers back.
    const auto lines = BuildResultsReport(ProgramReportWorksheet({}, r, p),
                                          ComputeScaleScores(rv, pv, {}), false, ".")
                           .lines;
    std::vector<std::string> figures;
    for (int i : {11, 12, 13}) {
        const std::string &line = lines[i];
        const auto eq = line.find("=  ");
        // "%2s" takes the word "to", so the buffer needs two characters and the terminating zero.
        char to[3];
        // Each of the three lines yields a T score and its interval, e.g. 43 (38 to 51) becomes
        // "43", "38", "51". With the two figures and two percentages that follow, this makes 3 x 3
        // + 2 + 2 = 13 strings in the order of the batch columns.
        double t, lower, upper;
        std::sscanf(line.c_str() + eq + 3, "%lf (%lf %2s %lf)", &t, &lower, to, &upper);
        for (double v : {t, lower, upper})
            figures.push_back(std::to_string(static_cast<int>(v)));
    }
    for (int i : {16, 17})
        figures.push_back(lines[i].substr(lines[i].find("= ") + 2));
    for (int i : {21, 23}) {
        std::string v = lines[i].substr(lines[i].find("= ") + 2);
        v.pop_back(); // the percent sign
        figures.push_back(v);
    }
    return figures;
}

TEST(BatchScorer, FiguresEqualTheSingleCaseReport) {
    BatchScorer scorer({});
    // Header names are matched without regard to case or surrounding blanks, and an unrelated
    // column may stand before them.
    ASSERT_TRUE(scorer.setHeader(record({"id", "Retrospective", " PROSPECTIVE "}, 1)).ok());
    // Each case holds the two entries as text and the values they must be scored as. 7.5 and 40.99
    // are accepted, while 41 is refused in a later test, so the limits are not a plain comparison
    // with 8 and 40.
    const std::vector<std::tuple<std::string, std::string, double, double>> cases = {
        {"20", "30", 20, 30},
        {"8", "40", 8, 40},
        {"40", "40", 40, 40},
        {"020", "7.5", 20, 7.5},
        {" 25", "40.99", 25, 40.99}};
    for (const auto &[r, p, rv, pv] : cases) {
        std::string out;
        EXPECT_TRUE(scorer.scoreRecord(record({"x", r, p}), out));
        // An assertion, since the line end is cut off by size next and a shorter string would make
        // that subtraction wrap around.
        ASSERT_TRUE(out.size() > 2 && out.substr(out.size() - 2) == "\r\n");
        const auto cells = cellsOf(out.substr(0, out.size() - 2));
        // 3 input cells + 13 figures + 1 error cell. It must hold before the iterators up to
        // begin() + 16 are formed.
        ASSERT_EQ(cells.size(), 17u);
        EXPECT_EQ(std::vector<std::string>(cells.begin() + 3, cells.begin() + 16),
                  reportFigures(r, p, rv, pv))
            << r << " " << p;
        EXPECT_EQ(cells[16], "");
    }
    // The count runs over the scorer's whole life, here the five rows of the loop.
    EXPECT_EQ(scorer.scoredRows(), 5u);
}

TEST(BatchScorer, HeaderNamesTheMissingColumns) {
    BatchScorer scorer({});
    EXPECT_EQ(scorer.setHeader(record({"a", "b"}, 1)).reason(),
              "lacks the required columns retrospective and prospective");
    // The same scorer can be given another header after a refused one; the reason then names just
    // the column still lacking.
    EXPECT_EQ(scorer.setHeader(record({"Prospective"}, 1)).reason(),
              "lacks the required column retrospective");
}

// The header arrives as a single cell, as a parser set to the wrong delimiter delivers it. The
// hint is given when splitting by the other delimiter finds both columns; "retrospective,x" would
// yield one of them, so its message stays plain.
TEST(BatchScorer, HeaderWrittenWithTheOtherDelimiterSaysSo) {
    BatchScorer commas({',', "."});
    EXPECT_EQ(commas.setHeader(record({"id;Retrospective; prospective"}, 1)).reason(),
              "lacks the required columns retrospective and prospective (it has them when read "
              "with the delimiter ';' instead of ',')");
    BatchScorer semicolons({';', ","});
    EXPECT_EQ(semicolons.setHeader(record({"retrospective,prospective"}, 1)).reason(),
              "lacks the required columns retrospective and prospective (it has them when read "
              "with the delimiter ',' instead of ';')");
    EXPECT_EQ(semicolons.setHeader(record({"retrospective,x"}, 1)).reason(),
              "lacks the required columns retrospective and prospective");
}

// The positions in the message count from 1, and the repeated name is recognised despite a
// different case or a leading blank.
TEST(BatchScorer, HeaderWithARequiredColumnTwiceIsRefused) {
    BatchScorer scorer({});
    EXPECT_EQ(
        scorer.setHeader(record({"retrospective", "prospective", " Retrospective"}, 1)).reason(),
        "has the column retrospective twice (columns 1 and 3)");
    EXPECT_EQ(scorer.setHeader(record({"prospective", "retrospective", "PROSPECTIVE"}, 1)).reason(),
              "has the column prospective twice (columns 1 and 3)");
}

// The result of scoreRecord is left aside because the callers look at the cells of rejected rows
// too. The line is split at commas, so the scorer must use that delimiter.
std::vector<std::string> scoredCells(BatchScorer &scorer, const CsvRecord &r) {
    std::string out;
    scorer.scoreRecord(r, out);
    EXPECT_TRUE(out.size() >= 2 && out.substr(out.size() - 2) == "\r\n");
    return cellsOf(out.substr(0, out.size() - 2));
}

TEST(BatchScorer, UnclosedQuoteRowKeepsTheHeadersWidth) {
    BatchScorer scorer({});
    ASSERT_TRUE(scorer.setHeader(record({"id", "retrospective", "prospective"}, 1)).ok());
    // Two cells under a header of three: the output is still padded to 3 + 13 + 1 = 17 cells, and
    // the open quote is reported rather than the missing cell.
    CsvRecord open = record({"a", "20"}, 7);
    open.unterminatedQuote = true;
    const auto cells = scoredCells(scorer, open);
    ASSERT_EQ(cells.size(), 17u);
    EXPECT_EQ(cells[16], "line 7: a quoted cell is not closed before the end of the file");
}

TEST(BatchScorer, RowOverTheSizeLimitIsRejectedWithoutItsCells) {
    BatchScorer scorer({});
    ASSERT_TRUE(scorer.setHeader(record({"retrospective", "prospective"}, 1)).ok());
    CsvRecord huge = record({std::string(100, 'x')}, 5);
    // The flag alone makes the row oversized; its single cell has just 100 bytes. None of it is
    // copied, so the width comes from the header: 2 + 13 + 1 = 16, with the error at index 15.
    huge.oversized = true;
    const auto cells = scoredCells(scorer, huge);
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells[0], "");
    EXPECT_EQ(cells[15],
              "line 5: the row is longer than 4,194,304 bytes or 65,536 cells and was not read");
    EXPECT_EQ(scorer.rejectedRows(), 1u);
}

TEST(BatchScorer, ErrorsQuoteCellsShortAndOnOneLine) {
    BatchScorer scorer({});
    ASSERT_TRUE(scorer.setHeader(record({"retrospective", "prospective"}, 1)).ok());
    // A line break in a quoted entry is written as the visible characters \r\n, which keeps the
    // error on one line.
    const auto broken = scoredCells(scorer, record({"2\r\n0", "30"}));
    EXPECT_EQ(broken[15], "INPUT ERROR (  Individual's sum of raw scores for proxy-ratings on the "
                          "RETROSPECTIVE scale:  2\\r\\n0  ) Enter numeric data only.");
    // The quote is cut but states the full length, so the reader can still tell what kind of cell
    // it was.
    const auto longCell = scoredCells(scorer, record({std::string(100000, 'x'), "30"}));
    EXPECT_LT(longCell[15].size(), 400u);
    EXPECT_NE(longCell[15].find("xxx... (100000 characters)"), std::string::npos);
    const auto wide =
        scoredCells(scorer, record(std::vector<std::string>(1000, std::string(1000, 'y'))));
    EXPECT_LT(wide[15].size(), 2000u);
}

TEST(BatchScorer, EveryCellOfAHugeRowStaysInTheOutput) {
    // Cells are copied as they were, however long; only the error's quotes are cut.
    BatchScorer scorer({});
    ASSERT_TRUE(scorer.setHeader(record({"note", "retrospective", "prospective"}, 1)).ok());
    // The note is far longer than an error would quote, yet comes back whole. Index 3 is the first
    // figure after the three input cells, the retrospective T score.
    const auto cells = scoredCells(scorer, record({std::string(100000, 'n'), "20", "30"}));
    EXPECT_EQ(cells[0].size(), 100000u);
    EXPECT_EQ(cells[3], "43");
}

TEST(BatchScorer, RejectedRowsKeepTheirPlaceAndSayWhy) {
    BatchScorer scorer({});
    ASSERT_TRUE(scorer.setHeader(record({"retrospective", "prospective"}, 1)).ok());
    // scoreRecord appends, so one string collects the three rows in input order. Each has 16 cells
    // and thus 15 delimiters, including the row with a missing cell. The last error is quoted
    // because its text contains a comma.
    std::string out;
    EXPECT_FALSE(scorer.scoreRecord(record({"41", "30"}), out));
    EXPECT_FALSE(scorer.scoreRecord(record({"20", ""}, 3), out));
    EXPECT_FALSE(scorer.scoreRecord(record({"20"}, 4), out));
    EXPECT_EQ(
        out,
        "41,30,,,,,,,,,,,,,,INPUT ERROR (  Individual's sum of raw scores for proxy-ratings on "
        "the RETROSPECTIVE scale:  41.000  ) The minimum and maximum scores on either scale are "
        "8 and 40 respectively\r\n"
        "20,,,,,,,,,,,,,,,INPUT ERROR (  Individual's sum of raw scores for proxy-ratings on the "
        "PROSPECTIVE scale  :  ) Data has not been entered in this field.\r\n"
        "20,,,,,,,,,,,,,,,\"line 4: the row has 1 cell, the header has 2\"\r\n");
    EXPECT_EQ(scorer.rejectedRows(), 3u);
}

TEST(BatchScorer, EmptyLinesAreSkippedAndCounted) {
    BatchScorer scorer({});
    ASSERT_TRUE(scorer.setHeader(record({"retrospective", "prospective"}, 1)).ok());
    CsvRecord blank = record({""}, 3);
    // The flag, not the empty cell, makes this a blank line: it writes nothing and counts as
    // skipped, not as rejected.
    blank.blank = true;
    std::string out;
    EXPECT_FALSE(scorer.scoreRecord(blank, out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(scorer.skippedBlankLines(), 1u);
    EXPECT_EQ(scorer.rejectedRows(), 0u);
    // A row of one empty cell that is not a blank line is still a short row.
    EXPECT_FALSE(scorer.scoreRecord(record({""}, 4), out));
    EXPECT_EQ(scorer.rejectedRows(), 1u);
}

TEST(BatchScorer, DecimalCommaFigures) {
    BatchScorer scorer({';', ","});
    ASSERT_TRUE(scorer.setHeader(record({"retrospective", "prospective"}, 1)).ok());
    std::string out;
    scorer.scoreRecord(record({"20", "30"}), out);
    // The delimiter is a semicolon, so decimal commas need no quotes. The closing semicolon stands
    // before the empty error cell.
    EXPECT_EQ(out, "20;30;43;38;51;31;27;40;36;32;42;0,01780;0,00890;5,7251;2,8625;\r\n");
}

// A guarded cell gets a leading apostrophe and is otherwise unchanged. Signed numbers stay as they
// are, because an apostrophe would turn them into text.
TEST(GuardFormula, GuardsFormulaStartsThatAreNotNumbers) {
    // Leading blanks are passed over to find the deciding character but stay in the output. A sign
    // counts as a number's when digits complete it: "-.5" passes, "-" and "+." do not. The runs of
    // 30,000 digits exceed a double's range and must still be told from the same run ending in x.
    // A plain space before -5 is left alone, a zero-width space before it is not. The last case is
    // a cut-off UTF-8 sequence, which comes back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=1+2", "'=1+2"},
        {"+cmd", "'+cmd"},
        {"-x", "'-x"},
        {"@sum", "'@sum"},
        {"\tx", "'\tx"},
        {"\rx", "'\rx"},
        {"-5", "-5"},
        {"+2.5", "+2.5"},
        {"-1e3", "-1e3"},
        {"-.5", "-.5"},
        {"plain", "plain"},
        {"", ""},
        {"-", "'-"},
        {" =1+2", "' =1+2"},
        {"\n=1+2", "'\n=1+2"},
        {"\xef\xbc\x9d"
         "1+2",
         "'\xef\xbc\x9d"
         "1+2"},
        {" -5", " -5"},
        {"5e", "5e"},
        {"+.", "'+."},
        {"-" + std::string(30000, '1'), "-" + std::string(30000, '1')},
        {"-" + std::string(30000, '1') + "x", "'-" + std::string(30000, '1') + "x"},
        // Blanks a spreadsheet skips: no-break space, ideographic space, vertical tab, form feed.
        {"\xC2\xA0=1+2", "'\xC2\xA0=1+2"},
        {"\xE3\x80\x80@x", "'\xE3\x80\x80@x"},
        {"\v+x", "'\v+x"},
        {"\f-x", "'\f-x"},
        {"\xC2\xA0 \f=1", "'\xC2\xA0 \f=1"},
        {"\xC2\xA0plain", "\xC2\xA0plain"},
        // Other separators and invisible format characters a spreadsheet passes over: em space,
        // line separator, next line, zero-width space, byte-order mark, left-to-right mark.
        {"\xE2\x80\x83=1", "'\xE2\x80\x83=1"},
        {"\xE2\x80\xA8=1", "'\xE2\x80\xA8=1"},
        {"\xC2\x85=1", "'\xC2\x85=1"},
        {"\xE2\x80\x8B=1", "'\xE2\x80\x8B=1"},
        {"\xEF\xBB\xBF=1", "'\xEF\xBB\xBF=1"},
        {"\xE2\x80\x8E\xE2\x80\x83+x", "'\xE2\x80\x8E\xE2\x80\x83+x"},
        {"\xE2\x80\x8B-5", "'\xE2\x80\x8B-5"},
        {"\xE2\x80\x8Bplain", "\xE2\x80\x8Bplain"},
        {"\xE2\x80", "\xE2\x80"}};
    for (const auto &[cell, guarded] : cases)
        EXPECT_EQ(GuardFormula(cell), guarded) << cell;
}

} // namespace

namespace {
// The arguments are scored, rejected and skipped rows. Zero takes the plural, and the part about
// empty lines is dropped when none were skipped.
TEST(BatchSummary, CountsTakeTheSingularForOneAndGroupTheirDigits) {
    EXPECT_EQ(zalk::BatchSummary(1, 1, 0), "1 row scored, 1 row rejected");
    EXPECT_EQ(zalk::BatchSummary(0, 2, 1), "0 rows scored, 2 rows rejected, 1 empty line skipped");
    EXPECT_EQ(zalk::BatchSummary(3, 0, 2), "3 rows scored, 0 rows rejected, 2 empty lines skipped");
    EXPECT_EQ(zalk::BatchSummary(1234567, 1000, 999),
              "1,234,567 rows scored, 1,000 rows rejected, 999 empty lines skipped");
}

// 999 and 1000 stand on either side of the first separator.
TEST(GroupedDigits, GroupsOfThree) {
    for (const auto &[value, text] : std::vector<std::pair<std::uint64_t, std::string>>{
             {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456789, "123,456,789"}})
        EXPECT_EQ(zalk::GroupedDigits(value), text);
}
} // namespace
