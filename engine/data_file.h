#pragma once

#include "program_config.h"
#include "worksheet_settings.h"

#include <array>
#include <stdexcept>
#include <string>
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

// A word of the data file that is not a number.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the data file's words one at a time as numbers. Characters of code 32 or below
// separate words, code 26 ends the file, and past the end every value reads as 0.
class DataFileReader {
public:
    explicit DataFileReader(std::string text);
    // Throws DataFileError("Invalid numeric input") for a word that is not a number.
    double readValue();

private:
    std::string text_;
    std::size_t position_ = 0;
};

} // namespace zalk
