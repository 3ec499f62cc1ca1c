/*
 * Checks the text format of a saved worksheet from both ends: the writer's exact spacing, the
 * reader's rules for words and numbers, and the parser that rebuilds fields, grid and matrix. The
 * parser learns from a WorksheetSettings how many inputs to restore and which sections to expect,
 * so each text is paired with settings made by withRemembered. The closing tests feed the writer's
 * output to the parser, which holds the two sides to one order: inputs, grid, matrix.
 */
#include "data_file.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zalk;

namespace {

TEST(FormatDataFile, InputsThenGridThenMatrix) {
    DataFileContent content;
    content.inputs = {"20", "30", "", "", "", "", "", ""};
    // An input is followed by one blank even when it is empty, so two filled and six empty fields
    // end in seven blanks.
    EXPECT_EQ(FormatDataFile(content), "20 30       ");
    content.withGrid = true;
    content.gridCells = {{"1", ""}, {"3", "4"}};
    content.withMatrix = true;
    content.matrixOrder = 2;
    // Matrix indices start at 1 and the lower triangle goes out row by row: [1][1], [2][1],
    // [2][2]. These entries carry their blank in front, so a double blank follows the last grid
    // cell and the text ends without one.
    content.matrix[1][1] = 1;
    content.matrix[2][1] = 0.25;
    content.matrix[2][2] = 1;
    EXPECT_EQ(FormatDataFile(content), "20 30       1  3 4  1.000 0.250 1.000");
}

TEST(DataFileReader, ReadsWordsAsNumbersAndZeroPastTheEnd) {
    // The blank after \x1a also ends the hex escape; without it the digits 99 would become part of
    // the escape.
    DataFileReader reader("25.50 \r\n007\t-1e2 +3 \x1a 99");
    // code 26 ends the file; past the end every value is 0
    for (double expected : {25.5, 7.0, -100.0, 3.0, 0.0, 0.0}) {
        const Result<double> value = reader.readValue();
        ASSERT_TRUE(value.ok()) << expected;
        EXPECT_EQ(value.value(), expected);
    }
}

TEST(DataFileReader, AWordThatIsNotANumberIsAnError) {
    // The whole word must be a number: "5x" fails despite its leading digit, and inf and nan are
    // refused although strtod would take them.
    for (const char *text : {"abc", "1,5", "inf", "nan", "5x"}) {
        DataFileReader reader(text);
        const Result<double> value = reader.readValue();
        ASSERT_FALSE(value.ok()) << text;
        EXPECT_EQ(value.reason(), "Invalid numeric input");
    }
}

WorksheetSettings withRemembered(int remembered, bool grid = false, bool matrix = false) {
    WorksheetSettings settings;
    settings.InputCount = 8;
    settings.RememberedInputCount = remembered;
    settings.UseItemGrid = grid;
    settings.UseMatrix = matrix;
    return settings;
}

using Inputs = std::array<std::optional<std::string>, InputFieldCount>;

// Empty fields leave nothing but blanks in the file, so words are handed out in order of arrival
// and not by the field they came from.
TEST(ParseDataFile, RestoresTheRememberedFieldsByPosition) {
    struct Case {
        const char *text;
        int remembered;
        Inputs inputs;
    };
    const std::vector<Case> cases = {
        {"25 30       ", 0, {}},               // this program: nothing restored
        {"25.50 007      ", 2, {"25.5", "7"}}, // reformatted as %1.6g
        {"25  30     ", 2, {"25", "30"}},      // an empty field moves the next up
        {"25", 3, {"25", "0", "0"}},           // a file that ends early reads 0
        {"1\n2\r\n3", 3, {"1", "2", "3"}},     // line breaks separate like blanks
        {"1 2 3 4 5 6 7 8", 7, {"1", "2", "3", "4", "5", "6", "7"}}, // row 8 only with 8
        {"1 2 3 4 5 6 7 8", 8, {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const Case &c : cases) {
        const RestoredData data = ParseDataFile(c.text, withRemembered(c.remembered));
        EXPECT_TRUE(data.complete()) << c.text;
        // Fields past the remembered count must stay nullopt, which differs from a field restored
        // as "0" because the file ended early.
        EXPECT_EQ(data.inputs, c.inputs) << c.text;
    }
}

TEST(ParseDataFile, LoadErrorsStopWhereTheyAreFoundAndKeepWhatWasRead) {
    const RestoredData word = ParseDataFile("20 x 5", withRemembered(3));
    EXPECT_EQ(word.read.reason(), "Invalid numeric input");
    // The 20 read before the bad word is kept, and the 5 after it is not reached.
    EXPECT_EQ(word.inputs, (Inputs{"20"}));

    // The first two inputs double as the grid's columns and rows. 2.5 is a valid field value but
    // no whole count, so the error comes from the size and gridSize stays unset.
    const RestoredData size = ParseDataFile("2.5 3", withRemembered(2, true));
    EXPECT_EQ(size.read.reason(), "'2.5' is not a valid integer value");
    EXPECT_FALSE(size.gridSize);

    // Fields not restored are empty, so their size is not a whole number either.
    EXPECT_EQ(ParseDataFile("", withRemembered(0, false, true)).read.reason(),
              "'' is not a valid integer value");

    // The size 2 by 2 promises four cells; reading stops at the second, leaving a single row that
    // holds one cell.
    const RestoredData cell = ParseDataFile("2 2 1 x", withRemembered(2, true));
    EXPECT_EQ(cell.read.reason(), "Invalid numeric input");
    EXPECT_EQ(cell.gridCells, (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_FALSE(cell.gridComplete);
}

TEST(ParseDataFile, GridAndMatrixSections) {
    // Two columns and three rows ask for six cells but the text has five words left. The empty
    // cell's place is taken by the 3, the rest move up, and the last cell reads 0.
    const RestoredData grid = ParseDataFile("2 3       1  3 4 5 6 ", withRemembered(2, true));
    ASSERT_TRUE(grid.gridSize);
    EXPECT_EQ(grid.gridSize->columns, 2);
    EXPECT_EQ(grid.gridSize->rows, 3);
    EXPECT_EQ(grid.gridCells,
              (std::vector<std::vector<std::string>>{{"1", "3"}, {"4", "5"}, {"6", "0"}}));
    EXPECT_TRUE(grid.gridComplete);

    // The eighth input, 2, is the matrix order, which gives three entries. The first diagonal
    // word, 0.500, is read past and replaced by 1.
    const RestoredData matrix =
        ParseDataFile("20 30 10 1 1 1 1 2  0.500 0.250 0.700", withRemembered(8, false, true));
    ASSERT_EQ(matrix.matrixEntries.size(), 3u);
    EXPECT_EQ(matrix.matrixEntries[0].value, 1.0); // the diagonal is always 1
    EXPECT_EQ(matrix.matrixEntries[1].column, 1);
    EXPECT_EQ(matrix.matrixEntries[1].row, 2);
    EXPECT_EQ(matrix.matrixEntries[1].value, 0.25);
    EXPECT_TRUE(matrix.matrixComplete);

    // One size lies just past each upper limit, and a negative one is tried for columns and for
    // rows.
    for (const char *size : {"101 2", "2 1001", "-1 2", "2 -3"}) {
        const RestoredData refused = ParseDataFile(size, withRemembered(2, true));
        EXPECT_NE(refused.read.reason().find("; 0 to 100 columns and 0 to 1000 rows can be shown."),
                  std::string::npos)
            << size;
        EXPECT_FALSE(refused.gridSize) << size;
    }
}

TEST(ParseDataFile, WhatTheWriterWritesReadsBack) {
    // Every field filled, as a Compute leaves them: the sections lie where the reader looks.
    DataFileContent content;
    // The first two fields must match the 2 by 2 grid below and the eighth the matrix order,
    // because the parser takes the sizes from them.
    content.inputs = {"2", "2", "10", "1", "1", "1", "1", "2"};
    content.withGrid = true;
    content.gridCells = {{"1.5", "2"}, {"-3", "400"}};
    content.withMatrix = true;
    content.matrixOrder = 2;
    content.matrix[1][1] = 1;
    content.matrix[2][1] = 0.2504;
    content.matrix[2][2] = 1;
    const RestoredData data = ParseDataFile(FormatDataFile(content), withRemembered(8, true, true));
    ASSERT_TRUE(data.complete()) << data.read.reason();
    EXPECT_EQ(data.inputs, (Inputs{"2", "2", "10", "1", "1", "1", "1", "2"}));
    EXPECT_EQ(data.gridCells, content.gridCells);
    ASSERT_EQ(data.matrixEntries.size(), 3u);
    EXPECT_EQ(data.matrixEntries[1].value, 0.25); // written with three decimals
}

TEST(ParseDataFile, GridCellsWithBlanksOrLongerThanAWordReadBackInTheirPlace) {
    DataFileContent content;
    // Two fields are filled and two are remembered, so the empty fields add only blanks that the
    // reader skips, and the grid still starts at the third word.
    content.inputs = {"2", "2", "", "", "", "", "", ""};
    content.withGrid = true;
    // This cell is 82 characters long. It must come back as one number, 1.55556 in six significant
    // digits, without pushing its neighbours out of place.
    const std::string longCell = "1." + std::string(80, '5');
    content.gridCells = {{"1 2", longCell}, {" 3\t", "4"}};
    const RestoredData data = ParseDataFile(FormatDataFile(content), withRemembered(2, true));
    ASSERT_TRUE(data.complete()) << data.read.reason();
    EXPECT_EQ(data.gridCells,
              (std::vector<std::vector<std::string>>{{"12", "1.55556"}, {"3", "4"}}));
}

} // namespace
