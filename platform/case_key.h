#pragma once

#include <string>

namespace zalk {

// Text as the register stores a name or an identifier: in Unicode's composed form (NFC), so that
// "José" typed as one character or as "e" and an accent is one name.
std::string ComposedText(const std::string &utf8);

// The one key of an identifier or a name, whatever its form and letter case, in any script:
// composed and case folded ("P-001" and "p-001", "Émile" and "émile" share a key).
std::string CaseKey(const std::string &utf8);

} // namespace zalk
