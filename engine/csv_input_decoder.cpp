/*
 * Turns CSV input into UTF-8 chunk by chunk: the first two bytes choose between passing bytes
 * through and converting from UTF-16. Whatever a chunk leaves incomplete is kept for the next
 * feed, and finish settles the rest. The returned views point into the decoder's buffers or the
 * caller's chunk, so use them before the next call.
 */
#include "csv_input_decoder.h"

#include "utf8.h"

namespace zalk {

namespace {
constexpr char32_t Replacement = 0xFFFD;
bool isHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
} // namespace

std::string_view CsvInputDecoder::feed(std::string_view chunk) {
    out_.clear();
    if (encoding_ == Encoding::Undecided) {
        // Two bytes decide: FF FE or FE FF begin UTF-16; anything else is read as it is.
        const std::size_t taken = std::min(chunk.size(), 2 - start_.size());
        start_.append(chunk.substr(0, taken));
        chunk.remove_prefix(taken);
        if (start_.size() < 2)
            return {};
        encoding_ = start_ == "\xFF\xFE"   ? Encoding::Utf16LittleEndian
                    : start_ == "\xFE\xFF" ? Encoding::Utf16BigEndian
                                           : Encoding::AsIs;
        if (encoding_ == Encoding::AsIs) {
            out_ = start_;
            out_.append(chunk);
            return out_;
        }
    }
    if (encoding_ == Encoding::AsIs)
        return chunk;
    convert(chunk);
    return out_;
}

void CsvInputDecoder::convert(std::string_view bytes) {
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Negative means no byte is waiting. In little-endian input 41 then 00 gives unit 0x0041,
        // even when split over two chunks.
        if (oddByte_ < 0) {
            oddByte_ = value;
            continue;
        }
        const bool little = encoding_ == Encoding::Utf16LittleEndian;
        takeUnit(static_cast<char16_t>(little ? (value << 8) | oddByte_ : (oddByte_ << 8) | value));
        oddByte_ = -1;
    }
}

void CsvInputDecoder::takeUnit(char16_t unit) {
    if (highSurrogate_ != 0) {
        const char16_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (isLow(unit)) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out_, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                                 (static_cast<char32_t>(unit) - 0xDC00));
            return;
        }
        // The unpaired high surrogate is replaced, and the current unit is still handled below.
        AppendUtf8(out_, Replacement);
    }
    if (isHigh(unit))
        highSurrogate_ = unit;
    else
        AppendUtf8(out_, isLow(unit) ? Replacement : unit);
}

std::string_view CsvInputDecoder::finish() {
    out_.clear();
    if (encoding_ == Encoding::Undecided) {
        encoding_ = Encoding::AsIs;
        // Input shorter than two bytes was held back by feed and comes out here unchanged.
        return start_;
    }
    if (encoding_ == Encoding::AsIs)
        return {};
    if (highSurrogate_ != 0 || oddByte_ >= 0)
        AppendUtf8(out_, Replacement);
    highSurrogate_ = 0;
    oddByte_ = -1;
    return out_;
}

} // namespace zalk
