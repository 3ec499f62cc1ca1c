/*
 * Decodes, counts, cuts and encodes UTF-8 without keeping state. Counting and cutting both walk
 * the text with ForEachCharacter, which steps by the length DecodeUtf8At reports, so they agree on
 * where each character begins.
 */
#include "utf8.h"

namespace zalk {

namespace {
constexpr char32_t Replacement = 0xFFFD;

// Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass for
// ASCII.
unsigned char byteAt(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}
} // namespace

Utf8Character DecodeUtf8At(std::string_view text, std::size_t at) {
    const unsigned char lead = byteAt(text, at);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t value = 0;
    // The allowed range of the second byte rules out overlong forms, encoded surrogates and
    // anything beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 9F BF would be 0x7FF, which fits two bytes; ED A0 80 would be the surrogate 0xD800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {Replacement, 1, false};
    }
    // The length test comes first, so the second byte is read only when it exists. Failure takes
    // one byte, and the next call starts at the byte after it: E2 41 gives an invalid character,
    // then A.
    if (at + length > text.size() || byteAt(text, at + 1) < low || byteAt(text, at + 1) > high)
        return {Replacement, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(text, at + i);
        if ((next & 0xC0) != 0x80)
            return {Replacement, 1, false};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length, true};
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    ForEachCharacter(text, [&](const Utf8Character &, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::size_t BytesOfFirstCharacters(std::string_view text, std::size_t count) {
    // Stands when the text holds no more than count characters.
    std::size_t bytes = text.size();
    std::size_t seen = 0;
    ForEachCharacter(text, [&](const Utf8Character &, std::size_t at) {
        // The first character past the count marks the cut: for a two-byte character between two
        // ASCII letters, count 2 stops at offset 3.
        if (seen++ < count)
            return true;
        bytes = at;
        return false;
    });
    return bytes;
}

void AppendUtf8(std::string &out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = Replacement;
    // Picking the shortest form matters, since DecodeUtf8At rejects longer ones.
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace zalk
