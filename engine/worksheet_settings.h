#pragma once

#include <array>

namespace zalk {

// The worksheet template's switches, fixed when the worksheet is created.
struct WorksheetSettings {
    int InputCount = 2;           // input rows in use, from row 1 (row 8 only when exactly 8)
    int RememberedInputCount = 0; // leading inputs restored from the data file
    bool UseMatrix = false;       // correlation-matrix step, help panel, matrix in file and report
    bool UseItemGrid = false;     // item grid shown, saved and reported
    int GridColumnCount = 4;      // data columns of the item grid
    int GridRowCount = 7;         // rows of the item grid
};

// This program's own settings.
inline constexpr WorksheetSettings ProgramWorksheetSettings{};

// Row k (1..8) is in use for k <= InputCount up to row 7; row 8 only when InputCount is 8.
constexpr bool IsInputRowVisible(int k, int inputCount) {
    return k <= 7 ? inputCount >= k : inputCount == 8;
}

// The field whose value is the order of the correlation matrix (and is a sample size).
inline constexpr int MatrixOrderField = 8;

// The largest matrix order: MatrixValues holds 20 x 20 values.
inline constexpr int MaxMatrixOrder = 20;

// The correlation matrix, indexed from 1 as [column][row]; index 0 is unused.
using MatrixValuesTable = std::array<std::array<double, MaxMatrixOrder + 1>, MaxMatrixOrder + 1>;

} // namespace zalk
