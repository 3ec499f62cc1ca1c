#include "data_file.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

TEST(FormatDataFile, InputsThenGridThenMatrix) {
    DataFileContent content;
    content.inputs = {"20", "30", "", "", "", "", "", ""};
    EXPECT_EQ(FormatDataFile(content), "20 30       ");
    content.withGrid = true;
    content.gridCells = {{"1", ""}, {"3", "4"}};
    content.withMatrix = true;
    content.matrixOrder = 2;
    content.matrix[1][1] = 1;
    content.matrix[2][1] = 0.25;
    content.matrix[2][2] = 1;
    EXPECT_EQ(FormatDataFile(content), "20 30       1  3 4  1.000 0.250 1.000");
}

TEST(DataFileReader, ReadsWordsAsNumbersAndZeroPastTheEnd) {
    DataFileReader reader("25.50 \r\n007\t-1e2 +3 \x1a 99");
    EXPECT_EQ(reader.readValue(), 25.5);
    EXPECT_EQ(reader.readValue(), 7);
    EXPECT_EQ(reader.readValue(), -100);
    EXPECT_EQ(reader.readValue(), 3);
    EXPECT_EQ(reader.readValue(), 0); // code 26 ends the file
    EXPECT_EQ(reader.readValue(), 0);
}

TEST(DataFileReader, AWordThatIsNotANumberIsAnError) {
    for (const char *text : {"abc", "1,5", "inf", "nan", "5x"}) {
        DataFileReader reader(text);
        EXPECT_THROW(reader.readValue(), DataFileError) << text;
    }
}

} // namespace
