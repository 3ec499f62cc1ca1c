/*
 * Writes the worksheet's fields, grid and matrix as blank-separated words and reads them back. The
 * text carries no names or counts, so order alone gives a word its meaning: fields first, then
 * grid cells row by row, then the matrix's lower triangle. One DataFileReader is handed through
 * the three restore steps in that order, and its position carries over from one to the next. Grid
 * size and matrix order come from fields already restored, so the fields must be read first.
 */
#include "data_file.h"

#include "entry_checks.h"
#include "number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zalk {

namespace {
constexpr char EndOfFileMark = 26;
constexpr std::size_t MaxWordLength = 64;

// The cast matters where char is signed: bytes of 128 and up would be negative there and count as
// blanks.
bool isSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Accepts a decimal number with optional sign, point and exponent; nothing else.
bool parseNumber(const std::string &word, double &value) {
    std::string digits = word;
    // std::from_chars takes a leading minus but no plus.
    if (!digits.empty() && digits.front() == '+')
        digits.erase(0, 1);
    // Keeps out words such as "inf" and "nan", which std::from_chars would accept.
    if (digits.empty() || digits.find_first_not_of("0123456789.-eE+") != std::string::npos)
        return false;
    const char *end = digits.data() + digits.size();
    auto result = std::from_chars(digits.data(), end, value);
    // The whole word must be used up: "1-2" stops after the 1 and is refused, as is "1e999", which
    // is out of range.
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace

namespace {
// A grid cell as one word the reader reads back whole: the blanks inside it go (the cell's
// number ignores them), and a cell longer than a word is written as the number it holds.
std::string cellWord(const std::string &cell) {
    std::string word;
    std::copy_if(cell.begin(), cell.end(), std::back_inserter(word),
                 [](char c) { return !isSeparator(c); });
    // The reader would split a word of more than 64 characters in two, and every later value would
    // move one place.
    return word.size() <= MaxWordLength ? word : FormatGeneral6(TextToReal(word).value);
}
} // namespace

std::string FormatDataFile(const DataFileContent &content) {
    std::string text;
    for (const std::string &input : content.inputs)
        text += input + " ";
    if (content.withGrid)
        for (const auto &row : content.gridCells)
            for (const std::string &cell : row)
                text += cellWord(cell) + " ";
    if (content.withMatrix) {
        const int order = std::min(content.matrixOrder, MaxMatrixOrder);
        for (int i = 1; i <= order; ++i)
            for (int k = 1; k <= i; ++k)
                text += " " + FormatFixed(content.matrix[i][k], 1, 3);
    }
    return text;
}

DataFileReader::DataFileReader(std::string text) : text_(std::move(text)) {
    // Code 26 is itself a separator, so without the cut the text behind it would be read as more
    // values.
    const auto mark = text_.find(EndOfFileMark);
    if (mark != std::string::npos)
        text_.resize(mark);
}

Result<double> DataFileReader::readValue() {
    while (position_ < text_.size() && isSeparator(text_[position_]))
        ++position_;
    if (position_ >= text_.size())
        return 0;
    const std::size_t start = position_;
    while (position_ < text_.size() && !isSeparator(text_[position_]) &&
           position_ - start < MaxWordLength)
        ++position_;
    double value = 0;
    if (!parseNumber(text_.substr(start, position_ - start), value))
        return Outcome::Failed("Invalid numeric input");
    return value;
}

namespace {
// The whole number a restored field holds, as the worksheet reads it; nothing when it holds none.
std::optional<int> wholeNumberIn(const std::optional<std::string> &field) {
    const std::string text = field.value_or(std::string());
    int value = 0;
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // A field restored as "1e+06" holds no whole number here: parsing stops at the e, before the
    // end.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::string notAnInteger(const std::optional<std::string> &field) {
    return "'" + field.value_or(std::string()) + "' is not a valid integer value";
}

Outcome restoreInputs(DataFileReader &reader, int remembered, RestoredData &data) {
    for (int k = 1; k <= InputFieldCount; ++k) {
        // A row that is not visible takes no word from the reader, and its field stays unset.
        if (!IsInputRowVisible(k, remembered))
            continue;
        const Result<double> value = reader.readValue();
        if (!value.ok())
            return value.outcome();
        data.inputs[k - 1] = FormatGeneral6(value.value());
    }
    return Outcome::Done();
}

// The grid's size, from fields 1 and 2 as restored.
Result<RestoredData::GridSize> gridSizeIn(const RestoredData &data) {
    const auto columns = wholeNumberIn(data.inputs[0]);
    if (!columns)
        return Outcome::Failed(notAnInteger(data.inputs[0]));
    const auto rows = wholeNumberIn(data.inputs[1]);
    if (!rows)
        return Outcome::Failed(notAnInteger(data.inputs[1]));
    // Refused before a single cell is built; a size of 0 passes and gives no cells.
    if (*columns < 0 || *rows < 0 || *columns > MaxGridColumns || *rows > MaxGridRows)
        return Outcome::Failed(
            "The data file asks for an item grid of " + std::to_string(*columns) + " columns and " +
            std::to_string(*rows) + " rows; 0 to " + std::to_string(MaxGridColumns) +
            " columns and 0 to " + std::to_string(MaxGridRows) + " rows can be shown.");
    return RestoredData::GridSize{*columns, *rows};
}

Outcome restoreGrid(DataFileReader &reader, RestoredData &data) {
    const Result<RestoredData::GridSize> size = gridSizeIn(data);
    if (!size.ok())
        return size.outcome();
    // Stored before the cells, so it survives a bad one: with 3 columns and 2 rows, a bad fifth
    // word leaves the size, a full row and a row of one cell.
    data.gridSize = size.value();
    for (int r = 0; r < size.value().rows; ++r) {
        data.gridCells.emplace_back();
        for (int c = 1; c <= size.value().columns; ++c) {
            const Result<double> value = reader.readValue();
            if (!value.ok())
                return value.outcome();
            data.gridCells.back().push_back(FormatGeneral6(value.value()));
        }
    }
    data.gridComplete = true;
    return Outcome::Done();
}

Outcome restoreMatrix(DataFileReader &reader, RestoredData &data) {
    const auto &orderField = data.inputs[MatrixOrderField - 1];
    const auto order = wholeNumberIn(orderField);
    if (!order)
        return Outcome::Failed(notAnInteger(orderField));
    // Order 3 reads 1 + 2 + 3 = 6 words; an order of 0 or less reads none and still counts as
    // complete.
    for (int j = 1; j <= std::min(*order, MaxMatrixOrder); ++j)
        for (int c = 1; c <= j; ++c) {
            const Result<double> value = reader.readValue();
            if (!value.ok())
                return value.outcome();
            // The diagonal's word has to be read to keep the place, and has to be a number, but 1
            // is stored whatever it says.
            data.matrixEntries.push_back({c, j, c == j ? 1.0 : value.value()});
        }
    data.matrixComplete = true;
    return Outcome::Done();
}

Outcome restore(DataFileReader &reader, const WorksheetSettings &settings, RestoredData &data) {
    if (Outcome inputs = restoreInputs(reader, settings.RememberedInputCount, data); !inputs.ok())
        return inputs;
    if (settings.UseItemGrid)
        if (Outcome grid = restoreGrid(reader, data); !grid.ok())
            return grid;
    if (settings.UseMatrix)
        return restoreMatrix(reader, data);
    return Outcome::Done();
}
} // namespace

RestoredData ParseDataFile(std::string_view text, const WorksheetSettings &settings) {
    RestoredData data;
    DataFileReader reader{std::string(text.substr(0, MaxDataFileBytes))};
    // The data is filled through a reference, so what was read before a failure is still there
    // beside the outcome.
    data.read = restore(reader, settings, data);
    return data;
}

} // namespace zalk
