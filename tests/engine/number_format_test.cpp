#include "number_format.h"

#include <gtest/gtest.h>

using namespace zalk;

TEST(FormatFixed, BehavesAsPrintf) {
    EXPECT_EQ(FormatFixed(9, 2, 0), " 9");
    EXPECT_EQ(FormatFixed(100, 2, 0), "100");
    EXPECT_EQ(FormatFixed(0.0178041, 1, 5), "0.01780");
    EXPECT_EQ(FormatFixed(0.5, 6, 3), " 0.500");
    EXPECT_EQ(FormatFixed(-0.25, 6, 3), "-0.250");
    EXPECT_EQ(FormatFixed(41, 3, 3), "41.000");
    EXPECT_EQ(FormatFixed(2.5, 1, 0), "2"); // exact half to even, as printf
}

TEST(FormatFixed, UsesTheGivenSeparatorAndKeepsWidthInCharacters) {
    EXPECT_EQ(FormatFixed(5.72508, 2, 4, ","), "5,7251");
    EXPECT_EQ(FormatFixed(0.5, 6, 3, "\xd9\xab"), " 0\xd9\xab"
                                                  "500");
}

TEST(FormatGeneral6, SixSignificantDigits) {
    EXPECT_EQ(FormatGeneral6(25.5), "25.5");
    EXPECT_EQ(FormatGeneral6(7), "7");
    EXPECT_EQ(FormatGeneral6(1234567), "1.23457e+06");
    EXPECT_EQ(FormatGeneral6(0.1234567), "0.123457");
}
