#include "number_format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zalk {

namespace {
std::string toChars(double value, std::chars_format format, int precision) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::array<char, 400> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return std::string(buffer.data(), result.ptr);
}
} // namespace

std::string FormatFixed(double value, int width, int precision,
                        const std::string &decimalSeparator) {
    std::string text = toChars(value, std::chars_format::fixed, precision);
    // Pad before the separator goes in, so a separator of several bytes keeps the width in
    // characters.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    if (decimalSeparator != ".") {
        auto point = text.find('.');
        if (point != std::string::npos)
            text.replace(point, 1, decimalSeparator);
    }
    return text;
}

std::string FormatGeneral6(double value) {
    return toChars(value, std::chars_format::general, 6);
}

} // namespace zalk
