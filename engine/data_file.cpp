#include "data_file.h"

#include "number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zalk {

namespace {
constexpr char EndOfFileMark = 26;
constexpr std::size_t MaxWordLength = 64;

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

// Accepts a decimal number with optional sign, point and exponent; nothing else.
bool parseNumber(const std::string &word, double &value) {
    std::string digits = word;
    if (!digits.empty() && digits.front() == '+')
        digits.erase(0, 1);
    if (digits.empty() || digits.find_first_not_of("0123456789.-eE+") != std::string::npos)
        return false;
    const char *end = digits.data() + digits.size();
    auto result = std::from_chars(digits.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace

std::string FormatDataFile(const DataFileContent &content) {
    std::string text;
    for (const std::string &input : content.inputs)
        text += input + " ";
    if (content.withGrid)
        for (const auto &row : content.gridCells)
            for (const std::string &cell : row)
                text += cell + " ";
    if (content.withMatrix) {
        const int order = std::min(content.matrixOrder, MaxMatrixOrder);
        for (int i = 1; i <= order; ++i)
            for (int k = 1; k <= i; ++k)
                text += " " + FormatFixed(content.matrix[i][k], 1, 3);
    }
    return text;
}

DataFileReader::DataFileReader(std::string text) : text_(std::move(text)) {
    const auto mark = text_.find(EndOfFileMark);
    if (mark != std::string::npos)
        text_.resize(mark);
}

double DataFileReader::readValue() {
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
        throw DataFileError("Invalid numeric input");
    return value;
}

} // namespace zalk
