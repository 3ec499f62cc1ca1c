#include "entry_checks.h"

#include "number_format.h"
#include "utf8.h"

#include <cmath>
#include <utility>

namespace zalk {

namespace {
constexpr char LineBreak = '\r';
// From the 309th digit after the point on, 10^k is infinite as a double and a digit adds
// nothing; counting stops there so that no number of digits can overflow the counter.
constexpr int LastCountedFractionDigit = 400;

// 10^k fits a 32-bit integer up to k = 9; beyond that it is formed as a real.
double placeValue(int k) {
    constexpr int largestIntegerPower = 9;
    return k <= largestIntegerPower ? static_cast<double>(IntPower(10, k)) : std::pow(10.0, k);
}

// The frame a message puts around the field it names and what the field holds.
std::string framed(const std::string &label, const std::string &shown) {
    return shown.empty() ? "(  " + label + "  )" : "(  " + label + "  " + shown + "  )";
}

std::string quoted(const std::string &label, const std::string &shown) {
    return framed(label, ShortenedForMessage(shown));
}

// A value as a message shows it, with three decimals. A value beyond a double's range (an
// entry of more than 308 digits) has no figures to show; a very long one is cut, and says how
// many digits it has (its figures are not what was typed, so no count of typed characters).
std::string threeDecimals(double value) {
    if (std::isinf(value))
        return value > 0 ? "a number of more than 308 digits"
                         : "a negative number of more than 308 digits";
    const std::string figures = FormatFixed(value, 3, 3);
    if (figures.size() <= MessageQuoteLength)
        return figures;
    const std::size_t digits = figures.find('.') - (value < 0 ? 1 : 0);
    return figures.substr(0, MessageQuoteLength) + "... (a number of " + std::to_string(digits) +
           " digits)";
}

const std::string InputErrorHeading = "INPUT ERROR";

std::string InputErrorAboutValue(const std::string &label, double value) {
    return InputErrorHeading + LineBreak + framed(label, threeDecimals(value));
}

Rejection warning(std::string text) {
    return {std::move(text), MessageKind::Warning, false, 0};
}

Rejection beepAndWarning(std::string text) {
    return {std::move(text), MessageKind::Warning, true, 0};
}
} // namespace

std::string FirstCharacters(const std::string &text, std::size_t count) {
    return text.substr(0, BytesOfFirstCharacters(text, count));
}

std::string ShortenedForMessage(const std::string &text) {
    if (text.size() <= MessageQuoteLength)
        return text;
    const std::string shown = FirstCharacters(text, MessageQuoteLength);
    return shown.size() < text.size()
               ? shown + "... (" + std::to_string(CountCharacters(text)) + " characters)"
               : shown;
}

std::string InputErrorAbout(const std::string &label, const std::string &shown) {
    return InputErrorHeading + LineBreak + quoted(label, shown);
}

std::int32_t IntPower(std::int32_t base, std::int32_t exponent) {
    std::int32_t result = 1;
    for (std::int32_t i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

NumberScan ScanNumber(const std::string &text) {
    NumberScan scan;
    bool negative = false;
    bool inFraction = false;
    int k = 0;
    for (std::size_t i = 0; i < text.size() && scan.valid; ++i) {
        const char c = text[i];
        if (c == ' ') {
            continue;
        } else if (c == '-') {
            if (i == 0) {
                negative = true;
            } else {
                scan.valid = false;
                scan.value = 0;
            }
        } else if (c == '.') {
            // A second point stops the scan but keeps the value read so far.
            if (inFraction)
                scan.valid = false;
            inFraction = true;
            k = 1;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (!inFraction) {
                scan.value = scan.value * 10 + digit;
            } else if (k < LastCountedFractionDigit) {
                scan.value = scan.value + digit / placeValue(k);
                ++k;
            }
        } else {
            scan.valid = false;
            scan.value = 0;
        }
    }
    if (negative)
        scan.value = -scan.value;
    return scan;
}

Verdict TextToReal(const std::string &text) {
    const NumberScan scan = ScanNumber(text);
    if (scan.valid)
        return {scan.value, std::nullopt};
    return {scan.value,
            warning("There is an invalid data entry, which will be highlighted once you "
                    "click 'OK', please re-enter.")};
}

Verdict ReadInputValue(const std::string &text, const std::string &label) {
    if (text.empty())
        return {0, warning(InputErrorHeading + LineBreak + LineBreak + quoted(label, {}) +
                           LineBreak + LineBreak + "Data has not been entered in this field.")};
    const NumberScan scan = ScanNumber(text);
    if (scan.valid)
        return {scan.value, std::nullopt};
    return {scan.value, warning(InputErrorAbout(label, text) + LineBreak + LineBreak +
                                "Enter numeric data only.")};
}

std::optional<Rejection> CheckScaleScore(const std::string &label, double value) {
    if (value > LowestScaleScore - 1 && value < HighestScaleScore + 1)
        return std::nullopt;
    return warning(InputErrorAboutValue(label, value) + LineBreak +
                   "The minimum and maximum scores on either scale are " +
                   std::to_string(LowestScaleScore) + " and " + std::to_string(HighestScaleScore) +
                   " respectively ");
}

std::optional<Rejection> CheckSampleSize(const std::string &label, double value) {
    // Values beyond a 64-bit integer (or not finite) never reach the integer conversion.
    constexpr double int64Limit = 9223372036854775808.0; // 2^63
    if (std::fabs(value) < int64Limit) {
        const auto whole = static_cast<std::int64_t>(value);
        if (value - static_cast<double>(whole) == 0 && whole > 2)
            return std::nullopt;
    }
    return warning(InputErrorAboutValue(label, value) + LineBreak +
                   "The value for sample size must be an integer greater than 2.");
}

std::optional<Rejection> FilterNumericKey(char32_t key) {
    const bool accepted =
        key == 8 || key == 9 || key == 13 || key == '-' || key == '.' || (key >= '0' && key <= '9');
    if (accepted)
        return std::nullopt;
    return beepAndWarning(InputErrorHeading + LineBreak + LineBreak + "Enter numeric data only.");
}

std::optional<LengthCheck> CheckInputLength(const std::string &text) {
    std::string kept = FirstCharacters(text, MaxInputLength);
    if (kept == text)
        return std::nullopt;
    return LengthCheck{std::move(kept),
                       beepAndWarning("Maximum length of input is " +
                                      std::to_string(MaxInputLength) + " characters.")};
}

} // namespace zalk
