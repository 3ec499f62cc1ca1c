/*
 * Checks how a text is divided into positioned pieces on pages. LayoutPrintedText gets its
 * measurements from a PrintMetrics, so made-up fonts and page sizes let positions be worked out by
 * hand. An expected piece reads as page, x, y and text, with pages counted from 0. Line ends,
 * width, tabs and form feeds move the position, and pieces record where visible text begins.
 */
#include "print_layout.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

// A fixed-pitch font 10 units wide and 20 high on a page 100 wide and 200 high.
PrintMetrics fixedMetrics(int pageHeight = 200) {
    PrintMetrics m;
    m.pageWidth = 100;
    m.pageHeight = pageHeight;
    m.characterHeight = 20;
    m.averageCharacterWidth = 10;
    m.textWidth = [](const std::string &text) {
        double characters = 0;
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so a character of several
        // bytes is counted once.
        for (unsigned char c : text)
            characters += (c & 0xC0) != 0x80;
        return 10 * characters;
    };
    return m;
}

using Pieces = std::vector<PrintedPiece>;

TEST(PrintLayout, OnePrintedLinePerTextLineWithCrLf) {
    const PrintLayout layout = LayoutPrintedText("ab\r\ncd\r\n", fixedMetrics());
    // A line that holds text moves the next one down by 22, two more than the character height.
    EXPECT_EQ(layout.pieces, (Pieces{{0, 0, 0, "ab"}, {0, 0, 22, "cd"}}));
    EXPECT_EQ(layout.pageCount, 1);
}

TEST(PrintLayout, EmptyLinesAdvanceByTheCharacterHeight) {
    const PrintLayout layout = LayoutPrintedText("a\r\n\r\n\r\nb", fixedMetrics());
    EXPECT_EQ(layout.pieces, (Pieces{{0, 0, 0, "a"}, {0, 0, 62, "b"}})); // 22 + 20 + 20
}

// Without a line feed the position stays: the next piece starts at x = 20, where "ab" ended, and
// at the same height.
TEST(PrintLayout, CarriageReturnOnlyEndsThePiece) {
    const PrintLayout layout = LayoutPrintedText("ab\rcd", fixedMetrics());
    EXPECT_EQ(layout.pieces, (Pieces{{0, 0, 0, "ab"}, {0, 20, 0, "cd"}}));
}

TEST(PrintLayout, TooWideLineBreaksAfterTheLastCharacterThatFits) {
    const PrintLayout layout = LayoutPrintedText("0123456789abc de", fixedMetrics());
    // Ten characters fill the width of 100 exactly and still fit. The break falls inside a word;
    // the blank further on is not sought.
    EXPECT_EQ(layout.pieces, (Pieces{{0, 0, 0, "0123456789"}, {0, 0, 22, "abc de"}}));
}

// A line is measured as a whole: widths that are not whole device units do not add up their
// rounding, so 120 characters of 79.8 units fit a line of 9583 units.
TEST(PrintLayout, LineWidthIsMeasuredAsAWholeNotCharacterByCharacter) {
    // 120 characters measure 9577.5 and fit, 121 measure about 9657 and do not. Rounding each
    // character up to 80 would give 9600 and break the line too early.
    PrintMetrics m = fixedMetrics();
    m.pageWidth = 9583;
    m.textWidth = [](const std::string &text) {
        return 79.8125 * static_cast<double>(text.size());
    };
    const PrintLayout fits = LayoutPrintedText(std::string(120, 'x'), m);
    EXPECT_EQ(fits.pieces, (Pieces{{0, 0, 0, std::string(120, 'x')}}));
    const PrintLayout wraps = LayoutPrintedText(std::string(121, 'x'), m);
    EXPECT_EQ(wraps.pieces, (Pieces{{0, 0, 0, std::string(120, 'x')}, {0, 0, 22, "x"}}));
}

TEST(PrintLayout, TabsGoToTheNextMultipleOfEightAverageWidths) {
    PrintMetrics m = fixedMetrics();
    m.pageWidth = 200;
    const PrintLayout layout = LayoutPrintedText("a\tb\tc", m);
    EXPECT_EQ(layout.pieces, (Pieces{{0, 0, 0, "a"}, {0, 80, 0, "b"}, {0, 160, 0, "c"}}));
    // Past the right edge a tab starts a new line.
    const PrintLayout past = LayoutPrintedText("a\t\t\tb", m);
    // The tabs lead to 80, 160 and 240; the last is beyond the width of 200, so "b" starts the
    // next line.
    EXPECT_EQ(past.pieces, (Pieces{{0, 0, 0, "a"}, {0, 0, 22, "b"}}));
}

TEST(PrintLayout, FormFeedStartsANewPage) {
    const PrintLayout layout = LayoutPrintedText("a\fb", fixedMetrics());
    // The height starts again at 0 on the new page.
    EXPECT_EQ(layout.pieces, (Pieces{{0, 0, 0, "a"}, {1, 0, 0, "b"}}));
    EXPECT_EQ(layout.pageCount, 2);
}

TEST(PrintLayout, PageBreaksWhenTheNextLineWouldStartTooLow) {
    // Page 120 high: after lines at 0, 22, 44, 66 the next would start at 88 > 120 - 2 * 22.
    std::string text;
    for (char c : std::string("abcdef"))
        text += std::string(1, c) + "\r\n";
    // The limit is 120 - 44 = 76, so "d" at 66 still belongs to the first page.
    const PrintLayout layout = LayoutPrintedText(text, fixedMetrics(120));
    const Pieces expected = {{0, 0, 0, "a"},  {0, 0, 22, "b"}, {0, 0, 44, "c"},
                             {0, 0, 66, "d"}, {1, 0, 0, "e"},  {1, 0, 22, "f"}};
    EXPECT_EQ(layout.pieces, expected);
}

TEST(PrintLayout, EmptyTextGivesOneEmptyLine) {
    const PrintLayout layout = LayoutPrintedText("\r\n", fixedMetrics());
    // An empty line takes up height but leaves no piece, and the page still counts.
    EXPECT_TRUE(layout.pieces.empty());
    EXPECT_EQ(layout.pageCount, 1);
}

TEST(PrintLayout, MultiByteCharactersAreNeverSplit) {
    PrintMetrics m = fixedMetrics();
    m.pageWidth = 25;
    const PrintLayout layout = LayoutPrintedText("\xc3\xa9\xc3\xa9\xc3\xa9", m);
    // Two characters take 20 of the 25 units and a third would need 30, so the break comes after
    // four bytes, between characters.
    EXPECT_EQ(layout.pieces, (Pieces{{0, 0, 0, "\xc3\xa9\xc3\xa9"}, {0, 0, 22, "\xc3\xa9"}}));
}

} // namespace
