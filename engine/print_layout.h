#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zalk {

// The printer surface in device units.
struct PrintMetrics {
    int pageWidth = 0;       // printable width
    int pageHeight = 0;      // printable height
    int characterHeight = 0; // the font's character height
    int averageCharacterWidth = 0;
    // Width of a run of UTF-8 text in the print font, in device units (not rounded, so that a
    // line is measured as a whole).
    std::function<double(const std::string &text)> textWidth;
};

// One run of text to draw at a place on a page (pages counted from 0, y the line's top).
struct PrintedPiece {
    int page = 0;
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const PrintedPiece &) const = default;
};

struct PrintLayout {
    int pageCount = 1;
    std::vector<PrintedPiece> pieces;
};

// Lays text out as the printer text device does: LF starts a new line, CR ends a piece,
// a tab goes to the next multiple of eight average widths (a new line past the right edge),
// FF starts a new page, a line too wide breaks after the last character that fits (measured
// as a whole run of text, so rounding never adds up along a line); each
// line advances by its tallest piece plus 2 (an empty line by the character height), and a
// page ends when the next line would start below the page height less twice that advance.
PrintLayout LayoutPrintedText(const std::string &text, const PrintMetrics &metrics);

} // namespace zalk
