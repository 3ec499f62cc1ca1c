#pragma once

#include "verdict.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zalk {

// The longest entry a worksheet field keeps while it is typed in.
inline constexpr std::size_t MaxInputLength = 6;

// The raw sums a scale can give; the check lets every real value strictly between one below
// the lowest and one above the highest pass.
inline constexpr int LowestScaleScore = 8;
inline constexpr int HighestScaleScore = 40;

// 1 multiplied by base, exponent times; an exponent of 0 or less gives 1.
std::int32_t IntPower(std::int32_t base, std::int32_t exponent);

// Result of the program's own number scan: digits, one point, a leading minus sign, spaces.
struct NumberScan {
    double value = 0.0;
    bool valid = true;
};
NumberScan ScanNumber(const std::string &text);

// Converts a matrix or grid cell. Empty or blank text gives 0 and is accepted; a rejected
// entry keeps the value the scan read.
Verdict TextToReal(const std::string &text);

// How every message about one entry opens: "INPUT ERROR", a line break, and the field's label
// with what it holds (shortened, see ShortenedForMessage) in brackets; "(  label  )" when it
// holds nothing to show.
std::string InputErrorAbout(const std::string &label, const std::string &shown);

// Converts one labelled worksheet field; an empty text or a rejected entry is refused with
// the label (and the text) in the message.
Verdict ReadInputValue(const std::string &text, const std::string &label);

// Nothing for a value strictly between 7 and 41; otherwise the scale-score message.
std::optional<Rejection> CheckScaleScore(const std::string &label, double value);

// Nothing for a whole number above 2 that fits a 64-bit integer; otherwise the sample-size message.
std::optional<Rejection> CheckSampleSize(const std::string &label, double value);

// The worksheet fields' key filter on one typed character (a Unicode code point or UTF-16
// unit): Backspace, Tab, Enter, '-', '.' and digits pass (nothing); any other character,
// every one beyond ASCII included, is refused with a beep and a message.
std::optional<Rejection> FilterNumericKey(char32_t key);

// The worksheet fields' length check, made when a key is released: nothing while the text has
// at most MaxInputLength characters; a longer text is cut to its first MaxInputLength, with a
// beep and a message.
struct LengthCheck {
    std::string kept;
    Rejection rejection;
};
std::optional<LengthCheck> CheckInputLength(const std::string &text);

// The first `count` characters of UTF-8 text (a character is never split).
std::string FirstCharacters(const std::string &text, std::size_t count);

// How much of an entry a message quotes: a pasted entry of any length keeps a message short
// enough to read and to fit on the screen.
inline constexpr std::size_t MessageQuoteLength = 60;

// `text` itself when it has at most MessageQuoteLength bytes; otherwise its first
// MessageQuoteLength characters followed by "... (N characters)", N its length in characters.
std::string ShortenedForMessage(const std::string &text);

} // namespace zalk
