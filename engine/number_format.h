#pragma once

#include <string>

namespace zalk {

// printf's "%W.Pf": fixed notation with `precision` decimals, right-aligned in at least
// `width` characters, rounded as printf rounds, with `decimalSeparator` in place of the point.
// Independent of the C locale.
std::string FormatFixed(double value, int width, int precision,
                        const std::string &decimalSeparator = ".");

// printf's "%1.6g": general format with at most six significant digits, point separator.
std::string FormatGeneral6(double value);

} // namespace zalk
