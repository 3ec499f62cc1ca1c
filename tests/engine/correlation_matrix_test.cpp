/*
 * Checks the entry of a correlation matrix: whether a cell's text is acceptable, how a value is
 * stored, and how large the matrix may be. A refusal is a Rejection whose message kind separates
 * errors, information and questions.
 */
#include "correlation_matrix.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

const Rejection InvalidEntry{"There is an invalid data entry, which will be highlighted once you "
                             "click 'OK', please re-enter."};
const Rejection OutOfRange{
    "Valid matrix values are BETWEEN -1 and 1. Please re-enter matrix values",
    MessageKind::Information};

TEST(CheckCorrelationCell, RangeZeroQuestionAndInvalidEntries) {
    struct Case {
        const char *text;
        int column, row;
        bool zeroConfirmed;
        std::optional<Rejection> expected;
    };
    // The message names the row first, so column 1, row 3 appears as (3,1).
    const Rejection zeroQuestion{
        "Do you want continue with cell (3,1) set to the default value of '0.000'?",
        MessageKind::Question};
    // The bounds are exclusive, except that the diagonal accepts 1. Off the diagonal the exact
    // text "0.000" raises the question until it is confirmed; "0" counts as typed on purpose.
    const std::vector<Case> cases = {
        {"0.999", 1, 2, false, std::nullopt}, {"-0.999", 1, 2, false, std::nullopt},
        {"1", 1, 2, false, OutOfRange},       {"-1", 1, 2, false, OutOfRange},
        {"1", 2, 2, false, std::nullopt},     {"-1", 2, 2, false, OutOfRange}, // the diagonal
        {"0.000", 1, 3, false, zeroQuestion}, {"0.000", 1, 3, true, std::nullopt},
        {"0", 1, 3, false, std::nullopt},     {"0.000", 2, 2, false, std::nullopt},
        {"abc", 1, 2, false, InvalidEntry},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckCorrelationCell(c.text, c.column, c.row, c.zeroConfirmed).rejection,
                  c.expected)
            << c.text << " at " << c.column << "," << c.row;
}

TEST(StoreCorrelation, MirrorsOnlyForTheLowerTriangle) {
    // Starting from zeros is what lets the unmirrored cell be recognised by its 0.0 at the end.
    WorkingMatrixTable matrix{};
    StoreCorrelation(matrix, 1, 3, 0.5, true);
    EXPECT_EQ(matrix[1][3], 0.5);
    EXPECT_EQ(matrix[3][1], 0.5);
    StoreCorrelation(matrix, 2, 3, 0.25, false);
    EXPECT_EQ(matrix[3][2], 0.0);
}

TEST(CheckMatrixOrder, AtMostTwentyComparedBeforeAnyConversion) {
    EXPECT_FALSE(CheckMatrixOrder("Input 8 :", 20));
    // 2147483648 is one more than a 32-bit int can hold. Converting such a value first would be
    // undefined, so the limit is applied to the double.
    for (double order : {21.0, 2147483648.0, 3e9, 1e300}) {
        const auto refused = CheckMatrixOrder("Input 8 :", order);
        ASSERT_TRUE(refused) << order;
        EXPECT_EQ(refused->field, 8);
    }
    EXPECT_EQ(CheckMatrixOrder("Input 8 :", 21)->text,
              "INPUT ERROR\r(  Input 8 :  21.000  )\rThe order of the correlation matrix can be at "
              "most 20.");
}

} // namespace
