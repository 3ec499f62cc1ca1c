#pragma once

#include <QString>

#include <string_view>

namespace zalk {

// The engine's text (UTF-8) as Qt text.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace zalk
