#pragma once

#include <string>
#include <string_view>

namespace zalk {

// The text of a CSV input as the parser reads it, UTF-8: an input that begins with a UTF-16
// byte-order mark (what spreadsheets save as "Unicode text") is turned into UTF-8 as it is fed,
// a chunk at a time, its mark dropped; any other input passes through as it is. A lone surrogate
// or an odd last byte becomes U+FFFD.
class CsvInputDecoder {
  public:
    // The UTF-8 text of the next chunk; valid until the next call.
    std::string_view feed(std::string_view chunk);
    // What is still held at the end of the input.
    std::string_view finish();

  private:
    enum class Encoding { Undecided, AsIs, Utf16LittleEndian, Utf16BigEndian };
    void convert(std::string_view bytes);
    void takeUnit(char16_t unit);

    Encoding encoding_ = Encoding::Undecided;
    std::string start_; // the first byte, while the encoding is undecided
    std::string out_;
    int oddByte_ = -1; // the first byte of a unit split between chunks
    char16_t highSurrogate_ = 0;
};

} // namespace zalk
