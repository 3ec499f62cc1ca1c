#pragma once

#include <cstdint>
#include <string>

namespace zalk {

// printf's "%W.Pf": fixed notation with `precision` decimals, right-aligned in at least
// `width` characters, rounded as printf rounds, with `decimalSeparator` in place of the point.
// Independent of the C locale.
std::string FormatFixed(double value, int width, int precision,
                        const std::string &decimalSeparator = ".");

// A count as people read it: digits in groups of three, "1,234,567", whatever the locale.
std::string GroupedDigits(std::uint64_t value);

// "1 row", "2 rows", "1,000 rows".
std::string Counted(std::uint64_t count, const std::string &one, const std::string &many);

// printf's "%1.6g": general format with at most six significant digits, point separator.
std::string FormatGeneral6(double value);

} // namespace zalk
