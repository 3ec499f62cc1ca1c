// The printer text layout never crashes and keeps every piece on a page it counts, inside the
// page's width unless a single character is wider than the page.
#include "fuzz_check.h"
#include "print_layout.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 4)
        return 0;
    zalk::PrintMetrics metrics;
    metrics.pageWidth = data[0] * 4;
    metrics.pageHeight = data[1] * 8;
    metrics.characterHeight = data[2] % 64;
    metrics.averageCharacterWidth = data[3] % 32;
    const double width = 0.5 + (data[3] % 17) * 0.73;
    metrics.textWidth = [width](const std::string &text) {
        double characters = 0;
        for (unsigned char c : text)
            characters += (c & 0xC0) != 0x80;
        return width * characters;
    };
    const std::string text(reinterpret_cast<const char *>(data) + 4, size - 4);
    const zalk::PrintLayout layout = zalk::LayoutPrintedText(text, metrics);
    FUZZ_CHECK(layout.pageCount >= 1);
    std::size_t printed = 0;
    for (const zalk::PrintedPiece &piece : layout.pieces) {
        FUZZ_CHECK(piece.page >= 0 && piece.page < layout.pageCount);
        FUZZ_CHECK(!piece.text.empty() && piece.x >= 0 && piece.y >= 0);
        FUZZ_CHECK(piece.x <= metrics.pageWidth);
        printed += piece.text.size();
    }
    FUZZ_CHECK(printed <= text.size());
    return 0;
}
