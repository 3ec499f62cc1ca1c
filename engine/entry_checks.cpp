#include "entry_checks.h"

#include "dialogs.h"
#include "number_format.h"

#include <cmath>

namespace zalk {

bool InputError = false;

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

std::string quoted(const std::string &label, const std::string &shown) {
    return "(  " + label + "  " + shown + "  )";
}

std::string threeDecimals(double value) { return FormatFixed(value, 3, 3); }
} // namespace

std::string FirstCharacters(const std::string &text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == count)
            return text.substr(0, i);
    }
    return text;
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

double TextToReal(const std::string &text) {
    InputError = false;
    const NumberScan scan = ScanNumber(text);
    if (!scan.valid) {
        InputError = true;
        CurrentDialogs().warning("There is an invalid data entry, which will be highlighted once you "
                                 "click 'OK', please re-enter.");
    }
    return scan.value;
}

double ReadInputValue(const std::string &text, const std::string &label) {
    if (text.empty()) {
        InputError = true;
        CurrentDialogs().warning(std::string("INPUT ERROR") + LineBreak + LineBreak + "(  " + label +
                                 "  )" + LineBreak + LineBreak +
                                 "Data has not been entered in this field.");
        return 0;
    }
    InputError = false;
    const NumberScan scan = ScanNumber(text);
    if (!scan.valid) {
        InputError = true;
        CurrentDialogs().warning(std::string("INPUT ERROR") + LineBreak + quoted(label, text) +
                                 LineBreak + LineBreak + "Enter numeric data only.");
    }
    return scan.value;
}

bool CheckScaleScore(const std::string &label, double value) {
    if (value > 7 && value < 41)
        return true;
    CurrentDialogs().warning(
        std::string("INPUT ERROR") + LineBreak + quoted(label, threeDecimals(value)) + LineBreak +
        "The minimum and maximum scores on either scale are 8 and 40 respectively ");
    return false;
}

bool CheckSampleSize(const std::string &label, double value) {
    // Values beyond a 64-bit integer (or not finite) never reach the integer conversion.
    constexpr double int64Limit = 9223372036854775808.0; // 2^63
    if (std::fabs(value) < int64Limit) {
        const auto whole = static_cast<std::int64_t>(value);
        if (value - static_cast<double>(whole) == 0 && whole > 2)
            return true;
    }
    CurrentDialogs().warning(std::string("INPUT ERROR") + LineBreak +
                             quoted(label, threeDecimals(value)) + LineBreak +
                             "The value for sample size must be an integer greater than 2.");
    return false;
}

char FilterNumericKey(char key) {
    const bool accepted = key == 8 || key == 9 || key == 13 || key == '-' || key == '.' ||
                          (key >= '0' && key <= '9');
    if (accepted)
        return key;
    CurrentDialogs().beep();
    CurrentDialogs().warning(std::string("INPUT ERROR") + LineBreak + LineBreak +
                             "Enter numeric data only.");
    return '\0';
}

std::string CheckInputLength(const std::string &text) {
    if (text.empty())
        return {};
    std::string kept = FirstCharacters(text, MaxInputLength);
    CurrentDialogs().beep();
    CurrentDialogs().warning("Maximum length of input is 6 characters.");
    return kept;
}

} // namespace zalk
