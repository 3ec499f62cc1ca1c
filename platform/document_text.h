#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

namespace zalk {

// The document's typefaces: each names the family it is set in and the fonts that carry the
// scripts that family lacks (Arabic, Hebrew, Devanagari, Thai, CJK, symbols), so that a word is
// never split between fonts; fontconfig supplies any other.
enum class DocumentFace { Title, Text, TextBold, Mono, Footer };

// A paragraph of the document, laid out by Pango (HarfBuzz shaping, bidi, line breaking by
// measured width) in points. Left to right as a base direction: a line of the report that begins
// with Hebrew keeps its indent at the left. Text is set in Unicode's composed form (NFC), which
// is also what the PDF's text layer gives back.
class DocumentText {
  public:
    // `width` 0: one line, as long as the text; otherwise broken to fit, continuation lines
    // indented by `hangingIndent` points.
    DocumentText(PangoContext *context, DocumentFace face, const std::string &text,
                 double width = 0, double hangingIndent = 0);
    DocumentText(const DocumentText &) = delete;
    DocumentText &operator=(const DocumentText &) = delete;

    int lineCount() const;
    double width() const;  // of the widest line
    double height() const; // of all lines
    double lineHeight() const;
    // Draws line `line` with its baseline at y = `top` + the line's ascent, starting at `left`.
    void drawLine(cairo_t *cr, int line, double left, double top) const;
    // Draws every line from (left, top).
    void draw(cairo_t *cr, double left, double top) const;
    // The characters no installed font can draw, each with its place (a character offset).
    std::vector<char32_t> charactersWithoutGlyph() const;

  private:
    struct Unref {
        void operator()(PangoLayout *layout) const { g_object_unref(layout); }
    };
    std::unique_ptr<PangoLayout, Unref> layout_;
};

// A Pango context for laying the document out in points, the same for measuring and drawing:
// no hinting, no glyph positions rounded to whole points (a PDF's text is searched by where each
// glyph stands, and rounding would open gaps read as spaces).
struct ContextDeleter {
    void operator()(PangoContext *context) const { g_object_unref(context); }
};
using DocumentContext = std::unique_ptr<PangoContext, ContextDeleter>;
DocumentContext MakeDocumentContext();

} // namespace zalk
