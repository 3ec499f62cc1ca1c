#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zalk {

// The engine's one reading of UTF-8 text. A byte that starts no valid sequence (a stray
// continuation byte, an overlong form, an encoded surrogate, a cut sequence) is one character
// of its own, reported as invalid, so that counting and cutting never split or join bytes.
struct Utf8Character {
    char32_t codePoint = 0; // U+FFFD for an invalid byte
    std::size_t length = 0; // bytes taken, at least 1
    bool valid = true;
};

// The character that starts at `at` (which must be inside `text`).
Utf8Character DecodeUtf8At(std::string_view text, std::size_t at);

// How many characters the text holds, each invalid byte counted as one.
std::size_t CountCharacters(std::string_view text);

// The bytes of the first `count` characters (a character is never split).
std::size_t BytesOfFirstCharacters(std::string_view text, std::size_t count);

// Appends the UTF-8 form of a code point; a surrogate or a value beyond U+10FFFF gives U+FFFD.
void AppendUtf8(std::string &out, char32_t codePoint);

// Calls `visit(character, offset)` for each character in order; stops early when it returns
// false.
template <class Visit> void ForEachCharacter(std::string_view text, Visit &&visit) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8At(text, at);
        if (!visit(character, at))
            return;
        at += character.length;
    }
}

} // namespace zalk
