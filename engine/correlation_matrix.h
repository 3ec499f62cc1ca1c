#pragma once

#include "verdict.h"

#include <array>
#include <optional>
#include <string>

namespace zalk {

// What a correlation cell holds until a value is typed, and after Clear.
inline constexpr const char *DefaultCorrelationCellText = "0.000";

// The largest matrix the entry window handles in each direction.
inline constexpr int MaxMatrixEntryOrder = 50;

// The matrix the entry window shows and edits, indexed from 1 as [column][row].
using WorkingMatrixTable =
    std::array<std::array<double, MaxMatrixEntryOrder + 1>, MaxMatrixEntryOrder + 1>;

struct MatrixOrder {
    int columns = 0;
    int rows = 0;
};

// Nothing when the order (field 8's value) fits MatrixValues; otherwise the refusal that names
// field 8. Compared as read: an order beyond an int must not wrap round to a small one.
std::optional<Rejection> CheckMatrixOrder(const std::string &label, double order);

// The verdict on one cell of the matrix entry window: the invalid-entry warning, the range
// information (off the diagonal strictly between -1 and 1, any cell above -1), or, for a cell
// showing exactly "0.000" off the diagonal that was not confirmed yet, the question whose Yes
// accepts it.
Verdict CheckCorrelationCell(const std::string &text, int column, int row, bool zeroConfirmed);

// Stores an accepted cell; with lowerTriangleOnly its mirror above the diagonal too.
void StoreCorrelation(WorkingMatrixTable &matrix, int column, int row, double value,
                      bool lowerTriangleOnly);

// The text a cell shows for a value: three decimals with a point, so it reads back the same.
std::string CorrelationCellText(double value);

} // namespace zalk
