/*
 * Lays text out with Pango and paints it with cairo, measured in points. The DocumentText
 * constructor takes a context from MakeDocumentContext and fixes font, width and text; the other
 * methods only read the finished layout. Pango counts in units of 1/PANGO_SCALE point, so lengths
 * are multiplied on the way in and pass through points() on the way out.
 */
#include "document_text.h"

#include <algorithm>

namespace zalk {

namespace {
// The families that carry other scripts, after each face's own.
constexpr const char *OtherScripts =
    "Noto Sans Arabic,Noto Sans Hebrew,Noto Sans Devanagari,Noto Sans Thai,"
    "WenQuanYi Micro Hei,DejaVu Sans,Symbola";

// Pango tries the comma-separated families in order, so the face's own comes first. Footer leaves
// the switch for the last return, which also serves a value outside the enumeration.
std::string faceDescription(DocumentFace face) {
    switch (face) {
    case DocumentFace::Title:
        return std::string("Liberation Sans,") + OtherScripts + " Bold 10";
    case DocumentFace::Text:
        return std::string("Liberation Sans,") + OtherScripts + " 9";
    case DocumentFace::TextBold:
        return std::string("Liberation Sans,") + OtherScripts + " Bold 9";
    case DocumentFace::Mono:
        return std::string("Liberation Mono,") + OtherScripts + " 8";
    case DocumentFace::Footer:
        break;
    }
    return std::string("Liberation Sans,") + OtherScripts + " 7";
}

// The text in its composed form; bytes that are not UTF-8 become U+FFFD rather than nothing.
std::string composed(const std::string &text) {
    gchar *valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    // Normalizing returns null for invalid UTF-8, hence the repair before it. An "e" followed by
    // U+0301 comes out as the single U+00E9.
    gchar *normal = g_utf8_normalize(valid, -1, G_NORMALIZE_NFC);
    std::string result = normal ? normal : valid;
    g_free(normal);
    g_free(valid);
    return result;
}

double points(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}
} // namespace

DocumentContext MakeDocumentContext() {
    PangoFontMap *fonts = pango_cairo_font_map_get_default();
    DocumentContext context(pango_font_map_create_context(fonts));
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    // At Pango's usual 96 dpi a 9 point font would measure 12 units; at 72 it measures 9.
    pango_cairo_context_set_resolution(context.get(), 72); // a font's size in points is its size
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    pango_context_set_base_dir(context.get(), PANGO_DIRECTION_LTR);
    return context;
}

DocumentText::DocumentText(PangoContext *context, DocumentFace face, const std::string &text,
                           double width, double hangingIndent)
    : layout_(pango_layout_new(context)) {
    PangoLayout *layout = layout_.get();
    PangoFontDescription *description =
        pango_font_description_from_string(faceDescription(face).c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_auto_dir(layout, FALSE);
    if (width > 0) {
        // 200 points become 204800 Pango units. A word wider than the line is broken inside rather
        // than left to stick out. Without a width Pango does not wrap, and the hanging indent has
        // no effect.
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        // Negative: the first line takes the whole width, the others stand under the text.
        pango_layout_set_indent(layout, -static_cast<int>(hangingIndent * PANGO_SCALE));
    }
    const std::string shown = composed(text);
    pango_layout_set_text(layout, shown.c_str(), static_cast<int>(shown.size()));
}

int DocumentText::lineCount() const {
    return pango_layout_get_line_count(layout_.get());
}

double DocumentText::width() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    return points(logical.width);
}

double DocumentText::height() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    return points(logical.height);
}

double DocumentText::lineHeight() const {
    return lineCount() > 0 ? height() / lineCount() : 0;
}

void DocumentText::drawLine(cairo_t *cr, int line, double left, double top) const {
    PangoLayoutIter *iter = pango_layout_get_iter(layout_.get());
    // A `line` past the end stops at the last line, which is then the one drawn.
    for (int i = 0; i < line && pango_layout_iter_next_line(iter); ++i) {
    }
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(iter);
    // Extents and baseline both count from the layout's top, so their difference is this line's
    // ascent: a line starting at 22 with its baseline at 31 is drawn at `top` + 9. Adding
    // logical.x keeps the hanging indent.
    cairo_move_to(cr, left + points(logical.x), top + points(baseline - logical.y));
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    pango_layout_iter_free(iter);
}

void DocumentText::draw(cairo_t *cr, double left, double top) const {
    cairo_move_to(cr, left, top);
    pango_cairo_show_layout(cr, layout_.get());
}

std::vector<char32_t> DocumentText::charactersWithoutGlyph() const {
    std::vector<char32_t> missing;
    PangoLayoutIter *iter = pango_layout_get_iter(layout_.get());
    do {
        // A null run marks the end of a line; `continue` still evaluates the loop's condition, so
        // the iterator moves on.
        const PangoGlyphItem *run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            // U+1F600 without a font arrives as the flag bit plus 0x1F600, and clearing the bit
            // gives the character back. PANGO_GLYPH_INVALID_INPUT has that bit too but stands for
            // no character.
            const PangoGlyph glyph = run->glyphs->glyphs[i].glyph;
            // An unknown glyph carries the character it stands for.
            if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph != PANGO_GLYPH_EMPTY &&
                glyph != PANGO_GLYPH_INVALID_INPUT)
                missing.push_back(static_cast<char32_t>(glyph & ~PANGO_GLYPH_UNKNOWN_FLAG));
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return missing;
}

} // namespace zalk
