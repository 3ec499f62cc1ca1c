/*
 * Compares the lines of the text report with exact strings. Most tests go through programReport,
 * which hands over the entries as typed and, separately, the numbers they stand for; lineBelow
 * then picks single lines by how they begin. Two tests compare a whole report with one shared
 * example, and the others vary one thing at a time, such as notes, decimal separator or item grid.
 */
#include "example_report.h"
#include "kept_warnings.h"
#include "results_report.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zalk;

namespace {

using Lines = std::vector<std::string>;

const Lines &Report20And30 = ExampleReport20And30();

// `r` and `p` are the entries as typed, `rv` and `pv` their values. Nothing here checks that they
// agree, so callers must pass matching pairs, such as "020" with 20.
Lines programReport(const std::string &r, const std::string &p, double rv, double pv,
                    const Lines &notes = {}, bool haveLines = false, const std::string &sep = ".") {
    return BuildResultsReport(ProgramReportWorksheet(notes, r, p), ComputeScaleScores(rv, pv, {}),
                              haveLines, sep)
        .lines;
}

// The line `offset` lines below the first that starts with `start`; empty when there is none.
std::string lineBelow(const Lines &lines, const std::string &start, std::size_t offset = 0) {
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string &line) {
        return line.starts_with(start);
    });
    // With no match the distance to the end is 0, which is not greater than any offset, so this
    // one comparison covers both a missing line and an offset past the last line.
    return static_cast<std::size_t>(lines.end() - found) > offset ? *(found + offset)
                                                                  : std::string();
}

// The leading spaces belong to the match, since lineBelow compares from the first character.
const std::string TwoTailed = " probability (two-tailed)";
const std::string OneTailed = " probability (one-tailed)";
// These two headings have their figure on the line after, so tests read them with offset 1.
const std::string Absolute = " Percentage of population expected to exceed the ABSOLUTE";
const std::string Directional = " Percentage of population expected to exceed the DIRECTIONAL";

TEST(ResultsReport, FirstReportOf20And30LineForLine) {
    EXPECT_EQ(programReport("20", "30", 20, 30), Report20And30);
}

TEST(ResultsReport, LaterReportStartsWithSeparator) {
    const Lines lines = programReport("20", "30", 20, 30, {}, true);
    // One separator line and the 24 lines of a first report.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], std::string(36, '-'));
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), Report20And30);
}

TEST(ResultsReport, NotesLinesAlignUnderTheFirst) {
    const Lines lines = programReport("20", "30", 20, 30, {"a", "b", "c"});
    // " User's Notes: " is 15 characters long, hence the indent of the later notes.
    const Lines expected = {" User's Notes: a", std::string(15, ' ') + "b",
                            std::string(15, ' ') + "c", " ", " INPUTS:"};
    EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 8), expected);
}

TEST(ResultsReport, InputsAreReportedAsTyped) {
    // Leading zeros and spaces survive: "= " followed by " 25" gives the two spaces expected
    // below.
    const Lines lines = programReport("020", " 25", 20, 25);
    EXPECT_EQ(lineBelow(lines, " INPUTS:", 1),
              " Individual's sum of raw scores for proxy-ratings on the RETROSPECTIVE scale= 020");
    EXPECT_EQ(lineBelow(lines, " INPUTS:", 2),
              " Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale  =  25");
}

TEST(ResultsReport, SingleDigitLimitsArePadded) {
    // Whole scores of 40 and 40 give a lower limit of 10, so 40.99 is used to get down to the
    // one-digit 9.
    EXPECT_EQ(lineBelow(programReport("40.99", "40.99", 40.99, 40.99), " T score for Total Scale"),
              " T score for Total Scale (+ 95% limits)        =  11 ( 9 to 19)");
}

TEST(ResultsReport, EqualScoresGiveCertainties) {
    KeptWarnings warnings;
    const Lines lines = BuildResultsReport(ProgramReportWorksheet({}, "40", "40"),
                                           ComputeScaleScores(40, 40, warnings.handler), false, ".")
                            .lines;
    EXPECT_EQ(lineBelow(lines, TwoTailed), " probability (two-tailed) = 1.00000");
    EXPECT_EQ(lineBelow(lines, OneTailed), " probability (one-tailed) = 0.50000");
    EXPECT_TRUE(warnings.texts.empty());
    // Raw scores of 40 and 40 still differ in their T scores (15 and 17), so they do not give the
    // whole population. A result filled in by hand supplies the fractions 1 and 0.5.
    ScaleScores equal;
    equal.AbnormalAbsolute = 1;
    equal.AbnormalDirectional = 0.5;
    const Lines certain =
        BuildResultsReport(ProgramReportWorksheet({}, "1", "1"), equal, false, ".").lines;
    EXPECT_EQ(lineBelow(certain, Absolute, 1), " individual = 100.0000%");
    EXPECT_EQ(lineBelow(certain, Directional, 1), " individual = 50.0000%");
}

TEST(ResultsReport, NumbersFollowTheGivenDecimalSeparator) {
    const Lines lines = programReport("20", "30", 20, 30, {}, false, ",");
    EXPECT_EQ(lineBelow(lines, TwoTailed), " probability (two-tailed) = 0,01780");
    EXPECT_EQ(lineBelow(lines, Absolute, 1), " individual = 5,7251%");
    EXPECT_EQ(lineBelow(lines, " T score for Retrospective"),
              " T score for Retrospective Scale (+ 95% limits)=  43 (38 to 51)");
}

TEST(FormatInputLine, LabelKinds) {
    // A trailing colon gives way to "= ", and a space before it stays; a label without one gets "
    // = ". Inner colons are kept, and a blank label is replaced.
    EXPECT_EQ(FormatInputLine("  Score :  ", "5"), " Score = 5");
    EXPECT_EQ(FormatInputLine("a:b:", "5"), " a:b= 5");
    EXPECT_EQ(FormatInputLine(" \t ", "5"), " Unnamed input = 5");
    EXPECT_EQ(FormatInputLine("Input 5", "12"), " Input 5 = 12");
}

TEST(ResultsReport, ItemGridAndMatrixBlocks) {
    ReportWorksheet worksheet = ProgramReportWorksheet({}, "2", "3");
    worksheet.useItemGrid = true;
    worksheet.gridColumnCount = 2;
    worksheet.gridRowCount = 3;
    worksheet.gridTitle = "Column names";
    // An empty cell counts as 0 without a rejection. "x" is also shown as 0 but rejected, and
    // "1.2.3" is rejected although its leading 1.2 is shown.
    worksheet.gridCells = {{"1", "2.5"}, {"", "-3"}, {"x", "1.2.3"}};
    worksheet.useMatrix = true;
    worksheet.matrixOrder = 2;
    // Matrix indexes start at 1, and only the diagonal and the part below it are filled in and
    // printed.
    worksheet.matrix[1][1] = 1;
    worksheet.matrix[2][1] = 0.25;
    worksheet.matrix[2][2] = 1;
    const ResultsReport report =
        BuildResultsReport(worksheet, ComputeScaleScores(20, 30, {}), false, ".");
    const Lines &lines = report.lines;
    const Lines expected = {
        "",
        "         Column names",
        " Item    1       2    ",
        "         _______________",
        "  0:   1.000   2.500",
        "  1:   0.000  -3.000",
        "  2:   0.000   1.200",
        "",
        " Correlation matrix:",
        " 1:  1.000 ",
        " 2:  0.250  1.000 ",
        "",
        " OUTPUTS:",
    };
    // Indexes 6 to 18, the 13 lines from the blank one before the grid to the outputs heading.
    EXPECT_EQ(Lines(lines.begin() + 6, lines.begin() + 19), expected);
    // "x" and "1.2.3" are not numbers: each is a rejection the caller tells the user of.
    const Rejection invalid{"There is an invalid data entry, which will be highlighted once you "
                            "click 'OK', please re-enter."};
    EXPECT_EQ(report.cellRejections, (std::vector<Rejection>{invalid, invalid}));
}

} // namespace
