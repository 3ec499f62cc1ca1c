#pragma once

#include <cstdint>
#include <string>

namespace zalk {

// True when the entry most recently converted by TextToReal or ReadInputValue was rejected.
extern bool InputError;

// 1 multiplied by base, exponent times; an exponent of 0 or less gives 1.
std::int32_t IntPower(std::int32_t base, std::int32_t exponent);

// Result of the program's own number scan: digits, one point, a leading minus sign, spaces.
struct NumberScan {
    double value = 0.0;
    bool valid = true;
};
NumberScan ScanNumber(const std::string &text);

// Converts a matrix or grid cell. Sets InputError; warns when the entry is rejected.
// Empty or blank text gives 0 without a message.
double TextToReal(const std::string &text);

// Converts one labelled worksheet field. Sets InputError; an empty text or a rejected entry
// is reported with the label (and the text) in the message. An empty field returns 0.
double ReadInputValue(const std::string &text, const std::string &label);

// True for a value strictly between 7 and 41; otherwise warns and returns false.
bool CheckScaleScore(const std::string &label, double value);

// True for a whole number above 2 that fits a 64-bit integer; otherwise warns and returns false.
bool CheckSampleSize(const std::string &label, double value);

// The worksheet fields' key filter: Backspace, Tab, Enter, '-', '.', and digits pass
// unchanged; any other character beeps, warns and gives the null character.
char FilterNumericKey(char key);

// The worksheet fields' length check: beeps, warns and returns the first six characters of
// a non-empty text; an empty text gives an empty text and nothing else.
std::string CheckInputLength(const std::string &text);

inline constexpr std::size_t MaxInputLength = 6;

// The first `count` characters of UTF-8 text (a character is never split).
std::string FirstCharacters(const std::string &text, std::size_t count);

} // namespace zalk
