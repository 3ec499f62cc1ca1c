#pragma once

#include <string>
#include <vector>

namespace zalk {

// Text as a JSON string: quoted, with quotes, backslashes and control characters escaped and
// every other byte as it is (UTF-8 passes through whole).
std::string JsonString(const std::string &text);

// Texts as a JSON array of strings.
std::string JsonStrings(const std::vector<std::string> &texts);

} // namespace zalk
