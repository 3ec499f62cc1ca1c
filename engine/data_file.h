#pragma once

#include "outcome.h"
#include "program_config.h"
#include "worksheet_settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalk {

// The most of a data file the reader looks at: far more than the worksheet ever writes (eight
// fields of pasted text, a grid, a 20 x 20 matrix), and a bound on what any file can cost.
inline constexpr std::size_t MaxDataFileBytes = std::size_t{4} << 20;

// What the data file keeps: the eight field texts, and the grid and matrix when in use.
struct DataFileContent {
    std::array<std::string, InputFieldCount> inputs;
    bool withGrid = false;
    std::vector<std::vector<std::string>> gridCells; // [row][column - 1], data columns only
    bool withMatrix = false;
    int matrixOrder = 0;
    MatrixValuesTable matrix{};
};

// One line of blank-separated values and no line break: each input text and each grid cell
// followed by a blank, then the matrix's lower triangle as " %1.3f" values.
std::string FormatDataFile(const DataFileContent &content);

// Reads the data file's words one at a time as numbers. Characters of code 32 or below
// separate words, code 26 ends the file, and past the end every value reads as 0.
class DataFileReader {
  public:
    explicit DataFileReader(std::string text);
    // Fails with "Invalid numeric input" for a word that is not a number.
    Result<double> readValue();

  private:
    std::string text_;
    std::size_t position_ = 0;
};

// The largest item grid a data file may ask for: far beyond a questionnaire's items, and a bound
// on what a damaged file can make the worksheet build.
inline constexpr int MaxGridColumns = 100;
inline constexpr int MaxGridRows = 1000;

// What the worksheet gets back from its data file, as far as the reading went: a problem stops
// the reading, and what was read before it stays.
struct RestoredData {
    // The remembered fields read, each as "%1.6g" of its value.
    std::array<std::optional<std::string>, InputFieldCount> inputs;
    // With the grid on: its size, from fields 1 and 2 as restored, once that was read.
    struct GridSize {
        int columns = 0;
        int rows = 0;
    };
    std::optional<GridSize> gridSize;
    std::vector<std::vector<std::string>> gridCells; // the cells read, [row][column - 1]
    bool gridComplete = false;                       // every cell was read
    // With the matrix on: the entries read on and below the diagonal (the diagonal is always 1).
    struct MatrixEntry {
        int column = 0;
        int row = 0;
        double value = 0;
    };
    std::vector<MatrixEntry> matrixEntries;
    bool matrixComplete = false;
    // Done when the whole file was read; otherwise what stopped it, as the user is told.
    Outcome read = Outcome::Done();
    bool complete() const { return read.ok(); }
};

// Reads the data file's text as the worksheet with these settings restores it: the first
// RememberedInputCount fields (row 8 only when it is 8), then, with the grid on, its size from
// fields 1 and 2 and its cells, then, with the matrix on, the lower triangle of the order in
// field 8. Fields not restored count as empty. Problems: "Invalid numeric input" for a word
// that is not a number, "'x' is not a valid integer value" for a size or order that is not a
// whole number.
RestoredData ParseDataFile(std::string_view text, const WorksheetSettings &settings);

} // namespace zalk
