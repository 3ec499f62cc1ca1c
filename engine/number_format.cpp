#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace zalk {

namespace {
// printf's conversions in the C locale whatever locale the program runs in (the windows set the
// user's): the numbers are written with a point, and the caller puts the separator in.
// printf rather than std::to_chars: the same digits, without the conversion tables that would
// make up half of the page's scorer.
std::string printfInCLocale(const char *format, int precision, double value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = uselocale(cLocale);
    const int length = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    uselocale(previous);
    text.pop_back();
    return text;
}

std::string formatted(double value, const char *format, int precision) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    return printfInCLocale(format, precision, value);
}
} // namespace

std::string FormatFixed(double value, int width, int precision,
                        const std::string &decimalSeparator) {
    std::string text = formatted(value, "%.*f", precision);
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
    return formatted(value, "%.*g", 6);
}

std::string GroupedDigits(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::string Counted(std::uint64_t count, const std::string &one, const std::string &many) {
    return GroupedDigits(count) + " " + (count == 1 ? one : many);
}

} // namespace zalk
