/*
 * Walks UTF-8 text one character at a time and turns it into runs placed on pages. Ordinary
 * characters gather in a pending run that is measured whole; a control character, a full line or
 * the end of the text flushes it as one piece. Position, page count and pending run are shared
 * state, so the flush must come before x or y changes.
 */
#include "print_layout.h"

#include "utf8.h"

#include <algorithm>
#include <cmath>

namespace zalk {

namespace {
constexpr int LineGap = 2;
constexpr int TabStopCharacters = 8;

class TextDevice {
  public:
    explicit TextDevice(const PrintMetrics &metrics) : m_(metrics) {}

    void write(const std::string &text) {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = DecodeUtf8At(text, i).length;
            const std::string character = text.substr(i, length);
            i += length;
            if (character == "\n")
                newLine();
            else if (character == "\r")
                flush();
            else if (character == "\t")
                tab();
            else if (character == "\f")
                newPage();
            else
                add(character);
        }
    }

    // Call once, last: it flushes the final run and moves the layout out.
    PrintLayout close() {
        flush();
        return std::move(layout_);
    }

  private:
    void add(const std::string &character) {
        // A character that would cross the right edge goes to the next line, unless the line is
        // still empty (then nothing narrower could follow).
        if (x_ + m_.textWidth(pending_ + character) > m_.pageWidth && (x_ > 0 || !pending_.empty()))
            newLine();
        pending_ += character;
    }

    void flush() {
        if (pending_.empty())
            return;
        // The piece takes the x where the run began; only afterwards does x move past it.
        layout_.pieces.push_back(
            {layout_.pageCount - 1, static_cast<int>(std::lround(x_)), y_, pending_});
        x_ += m_.textWidth(pending_);
        lineHasText_ = true;
        pending_.clear();
    }

    void tab() {
        flush();
        // With an average width of 10 the step is 80, so x = 75 goes to 80 and x = 80 goes on to
        // 160.
        const int step = TabStopCharacters * m_.averageCharacterWidth;
        if (step > 0)
            x_ = (std::floor(x_ / step) + 1) * step;
        if (x_ > m_.pageWidth)
            newLine();
    }

    void newLine() {
        flush();
        const int advance = lineHasText_ ? m_.characterHeight + LineGap : m_.characterHeight;
        y_ += advance;
        x_ = 0;
        lineHasText_ = false;
        // With page height 100 and character height 10, a text line advances 12 and the limit is
        // 76: y = 72 stays, y = 84 starts a page.
        if (y_ > m_.pageHeight - 2 * advance)
            startPage();
    }

    void newPage() {
        flush();
        startPage();
    }

    void startPage() {
        ++layout_.pageCount;
        x_ = 0;
        y_ = 0;
        lineHasText_ = false;
    }

    // Held by reference, so the metrics must outlive the device.
    const PrintMetrics &m_;
    PrintLayout layout_;
    double x_ = 0;
    int y_ = 0;
    bool lineHasText_ = false;
    std::string pending_;
};
} // namespace

PrintLayout LayoutPrintedText(const std::string &text, const PrintMetrics &metrics) {
    TextDevice device(metrics);
    device.write(text);
    return device.close();
}

} // namespace zalk
