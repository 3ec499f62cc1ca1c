/*
 * Turns report sections into pages and delivers them as PDF bytes or as images, drawn with Cairo.
 * Layout does all the placing in its constructor and records the body of each page as drawing
 * steps; drawPage later replays them on the context it is given, between a header and a footer
 * made at that moment. Placing moves a cursor down the body area and opens a new page when a block
 * does not fit. The remaining functions list characters that have no glyph and supply the current
 * time, the date and the locale's paper.
 */
#include "report_document.h"

#include "document_text.h"
#include "local_time.h"
#include "native_path.h"
#include "program_config.h"
#include "qt_text.h"

#include <QDateTime>
#include <QLocale>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <langinfo.h>
#include <memory>

namespace zalk {

namespace {
// Sizes in points; Cairo's unit is the point.
constexpr double MarginMm = 15;
// The least distance between report lines; addMonoLines uses the font's line height where that is
// larger.
constexpr double MonoLine = 10;
constexpr double HeaderHeight = 34;
constexpr double NoteHeight = 14;
constexpr double Gap = 8;
// The columns left and right of the plot; the plot gets the width that remains, about 358 points
// on A4.
constexpr double ChartLabelWidth = 80;
constexpr double ChartValueWidth = 72;
constexpr double ChartTitleHeight = 18;
constexpr double ChartRowHeight = 28;
constexpr double ChartAxisHeight = 36;
constexpr double PointRadius = 4.5;
constexpr double CapHalfHeight = 3;
constexpr double BarWidth = 1.6;

struct Colour {
    double red, green, blue;
};
constexpr Colour Ink{0, 0, 0};
constexpr Colour Guide{0x80 / 255.0, 0x80 / 255.0, 0x80 / 255.0};
constexpr Colour Band{0xE0 / 255.0, 0xE0 / 255.0, 0xE0 / 255.0};

void use(cairo_t *cr, Colour colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// Leaves its colour and width set on the context, so code that draws text or fills afterwards has
// to call use again.
void line(cairo_t *cr, double x1, double y1, double x2, double y2, Colour colour, double width) {
    use(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// A piece of the document's structure around what `draw` draws (in a PDF; nothing elsewhere).
void tagged(cairo_t *cr, const char *tag, const std::function<void()> &draw) {
    // `draw` runs before this returns, so callers may capture locals by reference here, unlike in
    // the steps stored in Page::ops.
    cairo_tag_begin(cr, tag, "");
    draw();
    cairo_tag_end(cr, tag);
}

using Text = std::shared_ptr<const DocumentText>;
using PageOp = std::function<void(cairo_t *)>;

// The header height is kept per page because the number and height of the case lines differ
// between sections. The steps run in the order they were added.
struct Page {
    std::size_t section = 0;
    bool sectionStarts = false;
    double headerHeight = 0; // with the lines of its section's case
    std::vector<PageOp> ops;
};

std::string provenanceText(const ReportSection &section) {
    std::string text;
    // The line feed goes before each line but the first, so the text does not end in an empty line
    // that would make the footer taller.
    for (const std::string &line : ProvenanceLines(section.decimalSeparator))
        text += (text.empty() ? "" : "\n") + line;
    if (!section.provenanceNote.empty())
        text += "\n" + section.provenanceNote;
    return text;
}

// Converts the margin to points: 15 mm * 72 / 25.4 is about 42.5, so A4 with 595 by 842 points
// leaves about 510 by 757.
QRectF printableArea(const QPageSize &paper) {
    const QSizeF size = paper.size(QPageSize::Point);
    const double margin = MarginMm * 72 / 25.4;
    return {margin, margin, size.width() - 2 * margin, size.height() - 2 * margin};
}

// Places the blocks of every section on pages, top to bottom, a new page where one would not fit;
// what a page shows is kept as drawing steps, so that a PDF and a preview draw the same.
class Layout {
  public:
    // The sections are held by reference, so the caller's vector must outlive the layout and stay
    // unchanged while pages are drawn.
    Layout(const QPageSize &paper, const std::vector<ReportSection> &sections)
        : context_(MakeDocumentContext()), paper_(paper), area_(printableArea(paper)),
          sections_(sections) {
        for (std::size_t i = 0; i < sections.size(); ++i)
            addSection(i);
    }

    const std::vector<Page> &pages() const { return pages_; }
    const std::vector<ChartPlacement> &charts() const { return charts_; }
    QSizeF pageSize() const { return paper_.size(QPageSize::Point); }

    // Draws page `index` (from 0) whole: frame, header, body, footer.
    void drawPage(cairo_t *cr, std::size_t index) const {
        // The printed number is the page's place in the whole document, so page 3 is still
        // labelled as page 3 when it is the only one chosen.
        const Page &page = pages_[index];
        drawHeader(cr, page, static_cast<int>(index) + 1);
        for (const PageOp &op : page.ops)
            op(cr);
        drawFooter(cr, sections_[page.section]);
    }

  private:
    Text text(DocumentFace face, const std::string &content, double width = 0,
              double indent = 0) const {
        return std::make_shared<const DocumentText>(context_.get(), face, content, width, indent);
    }

    // Called once to measure the header and again to draw it; the same face and width keep both
    // results equal in height.
    std::vector<Text> caseLines(const CaseDetails &details) const {
        std::vector<Text> lines;
        for (const std::string &line : CaseHeaderLines(details))
            lines.push_back(text(DocumentFace::Text, line, area_.width()));
        return lines;
    }

    // The footer stands on the bottom margin and grows upwards, so its top depends on how many
    // lines its text takes.
    double footerTopFor(const ReportSection &section) const {
        const Text footer = text(DocumentFace::Footer, provenanceText(section), area_.width());
        return area_.bottom() - footer->height();
    }

    // Each section's pages carry its own case in their header.
    void addSection(std::size_t index) {
        // The header height and body limits must be set before startPage, which reads them. With
        // no case lines on A4 the body begins at about 42.5 + 34 + 8 = 84.5 points.
        const ReportSection &section = sections_[index];
        double headerHeight = HeaderHeight;
        for (const Text &caseLine : caseLines(section.details))
            headerHeight += caseLine->height();
        headerHeight_ = headerHeight;
        bodyTop_ = area_.top() + headerHeight + Gap;
        bodyBottom_ = footerTopFor(section) - Gap;
        startPage(index, true);
        // Without a chart the whole text follows one note; with a chart the lines are split so
        // that it stands just before the outputs.
        if (!section.hasChart) {
            addNote(std::string(LooseTextNote));
            addMonoLines(section.lines);
            return;
        }
        addMonoLines(LinesBeforeOutputs(section.lines));
        addChart(section.scores, section.edited);
        addMonoLines(LinesFromOutputs(section.lines));
    }

    void startPage(std::size_t section, bool starts) {
        pages_.push_back({section, starts, headerHeight_, {}});
        y_ = bodyTop_;
    }

    // Opens a page only when something already stands on the current one. A block taller than the
    // body is thus placed at the top of a page instead of leaving an empty page before it. Call
    // this before reading y_ or pages_.back(), since both may change.
    void ensureRoom(double height) {
        if (y_ + height > bodyBottom_ && y_ > bodyTop_)
            startPage(pages_.back().section, false);
    }

    // A bold line of the program's own above a section's text.
    void addNote(const std::string &content) {
        const Text note = text(DocumentFace::TextBold, content, area_.width());
        ensureRoom(note->height() + Gap);
        const QPointF at(area_.left(), y_);
        // The step runs long after this method has returned, so it holds the position by value and
        // shares ownership of the text.
        pages_.back().ops.push_back([note, at](cairo_t *cr) {
            use(cr, Ink);
            tagged(cr, "P", [&] { note->draw(cr, at.x(), at.y()); });
        });
        y_ += note->height() + Gap;
    }

    // A report line wider than the page goes on in the next line, under the text it continues,
    // never off the paper; a line broken over a page end goes on on the next page.
    void addMonoLines(const std::vector<std::string> &lines) {
        // One M gives the width of a column, which turns an indent counted in characters into
        // points.
        const double advance = text(DocumentFace::Mono, "M")->width();
        for (const std::string &content : lines) {
            // Capped at half the width, so that a deeply indented line keeps at least the other
            // half for its continuation lines.
            const double indent = std::min(static_cast<double>(ReportLineIndent(content)) * advance,
                                           area_.width() / 2);
            const Text paragraph = text(DocumentFace::Mono, content, area_.width(), indent);
            // With a line height of 9 the pitch is 10 and the row is drawn 0.5 lower, centred in
            // its space; with a line height of 12 the pitch is 12.
            const double pitch = std::max(MonoLine, paragraph->lineHeight());
            // Room is checked for each row, not for the paragraph, which is what lets a wrapped
            // line go on over a page end.
            for (int row = 0; row < paragraph->lineCount(); ++row) {
                ensureRoom(pitch);
                const double left = area_.left();
                const double top = y_ + (pitch - paragraph->lineHeight()) / 2;
                const bool paragraphStarts = row == 0;
                pages_.back().ops.push_back(
                    [paragraph, row, left, top, paragraphStarts](cairo_t *cr) {
                        use(cr, Ink);
                        // Only the first row is tagged as a paragraph, so the continuation rows do
                        // not count as paragraphs of their own.
                        tagged(cr, paragraphStarts ? "P" : "Span",
                               [&] { paragraph->drawLine(cr, row, left, top); });
                    });
                y_ += pitch;
            }
        }
    }

    void addChart(const ScaleScores &scores, bool edited) {
        // 18 + 3 * 28 + 36 = 138 points, or 152 with the note for edited text. The chart is never
        // split: it moves to a new page as a whole.
        const double height =
            ChartTitleHeight + 3 * ChartRowHeight + ChartAxisHeight + (edited ? NoteHeight : 0);
        ensureRoom(height + Gap);
        ChartPlacement chart;
        // Counted from 0, and taken after ensureRoom, which may just have opened the page.
        chart.page = static_cast<int>(pages_.size()) - 1;
        chart.axis = ProfileAxisFor(scores);
        // With y_ at 100 the title begins at 108, the plot runs from 126 to 210 and the axis texts
        // end at 246; without a note, the next block starts at 254.
        chart.plot = QRectF(area_.left() + ChartLabelWidth, y_ + Gap + ChartTitleHeight,
                            area_.width() - ChartLabelWidth - ChartValueWidth, 3 * ChartRowHeight);
        // The centres lie 14, 42 and 70 points below the top of the plot.
        for (int row = 0; row < 3; ++row)
            chart.rowCentres[static_cast<std::size_t>(row)] =
                chart.plot.top() + (row + 0.5) * ChartRowHeight;
        charts_.push_back(chart);
        const ChartTexts texts = chartTexts(chart, ProfileScales(scores));
        const double left = area_.left();
        // Copies of the placement and texts go into the step, because the locals are gone when the
        // page is drawn.
        pages_.back().ops.push_back([chart, texts, left](cairo_t *cr) {
            tagged(cr, "Figure", [&] { drawChart(cr, chart, texts, left); });
        });
        if (edited) {
            // The chart never disagrees silently with the text beside it.
            const Text note =
                text(DocumentFace::TextBold, std::string(EditedReportNote), area_.width());
            const QPointF at(left, chart.plot.bottom() + ChartAxisHeight +
                                       (NoteHeight - note->height()) / 2);
            pages_.back().ops.push_back([note, at](cairo_t *cr) {
                use(cr, Ink);
                tagged(cr, "P", [&] { note->draw(cr, at.x(), at.y()); });
            });
        }
        // One gap was left above the title and the other separates the chart from what follows;
        // ensureRoom counted only the first, as the second may fall past the end of the body.
        y_ += height + 2 * Gap;
    }

    struct ChartTexts {
        Text title;
        std::vector<std::pair<int, Text>> ticks;
        Text axis;
        std::array<Text, 3> names;
        std::array<Text, 3> figures;
        std::array<ProfileScale, 3> scales;
    };

    ChartTexts chartTexts(const ChartPlacement &chart,
                          const std::array<ProfileScale, 3> &scales) const {
        ChartTexts texts;
        texts.title = text(DocumentFace::TextBold, "T-score profile with 95% limits");
        for (const int tick : chart.axis.ticks)
            texts.ticks.emplace_back(tick, text(DocumentFace::Text, std::to_string(tick)));
        texts.axis =
            text(DocumentFace::Text, "T score (mean " + std::to_string(ProfileMean) +
                                         ", SD 10; shaded band " + std::to_string(ProfileBandLow) +
                                         " to " + std::to_string(ProfileBandHigh) + ")");
        // Drops the decimals that std::to_string would write for a double: 54.0 becomes "54", not
        // "54.000000".
        const auto whole = [](double value) { return std::to_string(static_cast<int>(value)); };
        for (std::size_t row = 0; row < 3; ++row) {
            texts.names[row] = text(DocumentFace::Text, scales[row].name);
            texts.figures[row] =
                text(DocumentFace::Text, whole(scales[row].t) + " (" + whole(scales[row].lower) +
                                             " to " + whole(scales[row].upper) + ")");
        }
        texts.scales = scales;
        return texts;
    }

    static void drawChart(cairo_t *cr, const ChartPlacement &chart, const ChartTexts &texts,
                          double left) {
        // Later drawing covers earlier, so the order matters: the band first, then the mean line,
        // frame and ticks, and the scores last, on top of them all.
        const QRectF &plot = chart.plot;
        use(cr, Ink);
        texts.title->draw(cr, left,
                          plot.top() - ChartTitleHeight +
                              (ChartTitleHeight - texts.title->height()) / 2);
        // The band and the mean stay grey, so that only the scores and their limits are black.
        use(cr, Band);
        cairo_rectangle(cr, chart.xFor(ProfileBandLow), plot.top(),
                        chart.xFor(ProfileBandHigh) - chart.xFor(ProfileBandLow), plot.height());
        cairo_fill(cr);
        // Dashes of 3.2 points with gaps of 1.6, four and two times the line's width of 0.8.
        const double dash[] = {0.8 * 4, 0.8 * 2};
        cairo_set_dash(cr, dash, 2, 0);
        line(cr, chart.xFor(ProfileMean), plot.top(), chart.xFor(ProfileMean), plot.bottom(), Guide,
             0.8);
        // Back to solid lines; the dash pattern would otherwise carry over to the frame, the ticks
        // and the limits.
        cairo_set_dash(cr, nullptr, 0, 0);
        use(cr, Guide);
        cairo_set_line_width(cr, 0.6);
        cairo_rectangle(cr, plot.left(), plot.top(), plot.width(), plot.height());
        cairo_stroke(cr);
        // Each label is centred under its tick, 1 point below the end of the 4-point mark.
        for (const auto &[tick, label] : texts.ticks) {
            const double x = chart.xFor(tick);
            line(cr, x, plot.bottom(), x, plot.bottom() + 4, Guide, 0.6);
            use(cr, Ink);
            label->draw(cr, x - label->width() / 2, plot.bottom() + 5);
        }
        use(cr, Ink);
        texts.axis->draw(cr, plot.center().x() - texts.axis->width() / 2, plot.bottom() + 18);
        for (std::size_t row = 0; row < 3; ++row)
            drawScale(cr, chart, texts, row, left);
    }

    static void drawScale(cairo_t *cr, const ChartPlacement &chart, const ChartTexts &texts,
                          std::size_t row, double left) {
        const QRectF &plot = chart.plot;
        const double y = chart.rowCentres[row];
        const ProfileScale &scale = texts.scales[row];
        use(cr, Ink);
        const Text &name = texts.names[row];
        // The name ends 6 points left of the plot whatever its width, and the figures begin 6
        // points right of it.
        name->draw(cr, left + ChartLabelWidth - 6 - name->width(), y - name->height() / 2);
        texts.figures[row]->draw(cr, plot.right() + 6, y - texts.figures[row]->height() / 2);
        const double lower = chart.xFor(scale.lower);
        const double upper = chart.xFor(scale.upper);
        // Butt caps end the bar exactly at the limits; other caps would make the interval look
        // wider than it is.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        line(cr, lower, y, upper, y, Ink, BarWidth);
        for (const double x : {lower, upper})
            line(cr, x, y - CapHalfHeight, x, y + CapHalfHeight, Ink, 1.2);
        use(cr, Ink);
        // The strokes before have cleared the path. A point left in it would be joined to the
        // circle by a line.
        cairo_arc(cr, chart.xFor(scale.t), y, PointRadius, 0, 2 * 3.14159265358979323846);
        cairo_fill(cr);
    }

    void drawHeader(cairo_t *cr, const Page &page, int number) const {
        const ReportSection &section = sections_[page.section];
        use(cr, Ink);
        tagged(cr, "P", [&] {
            text(DocumentFace::Title, std::string(ProgramTitle), area_.width())
                ->draw(cr, area_.left(), area_.top());
        });
        // The case lines begin 12 points below this one, at 28. With two of 12 points each the
        // header is 58 high, the lines end at 52 and the rule stands at 56.
        const double lineTop = area_.top() + 16;
        // The scoring time is a heading only on the section's first page; repeated on later pages
        // it is plain text, so a report gives one heading however long it is.
        if (section.hasChart)
            tagged(cr, page.sectionStarts ? "H1" : "P", [&] {
                text(DocumentFace::Text, "Scored " + section.scoredAt)
                    ->draw(cr, area_.left(), lineTop);
            });
        // The total is known only when all sections are placed, which is why the header is made
        // while drawing and not recorded as a step.
        const Text label =
            text(DocumentFace::Text, PageLabel(number, static_cast<int>(pages_.size())));
        tagged(cr, "P", [&] { label->draw(cr, area_.right() - label->width(), lineTop); });
        double y = lineTop + 12;
        for (const Text &caseLine : caseLines(section.details)) {
            tagged(cr, "P", [&] { caseLine->draw(cr, area_.left(), y); });
            y += caseLine->height();
        }
        const double rule = area_.top() + page.headerHeight - 2;
        line(cr, area_.left(), rule, area_.right(), rule, Guide, 0.6);
    }

    void drawFooter(cairo_t *cr, const ReportSection &section) const {
        // Computed the same way as for bodyBottom_, so the text keeps clear of the footer; the
        // rule 3 points above lies within the 8-point gap.
        const double footerTop = footerTopFor(section);
        line(cr, area_.left(), footerTop - 3, area_.right(), footerTop - 3, Guide, 0.6);
        use(cr, Ink);
        const Text footer = text(DocumentFace::Footer, provenanceText(section), area_.width());
        tagged(cr, "P", [&] { footer->draw(cr, area_.left(), footerTop); });
    }

    DocumentContext context_;
    QPageSize paper_;
    QRectF area_;
    const std::vector<ReportSection> &sections_;
    // State for placing only. After construction these hold the last section's values, so drawing
    // must take the height from the page instead.
    double headerHeight_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    double y_ = 0;
    std::vector<Page> pages_;
    std::vector<ChartPlacement> charts_;
};

// Fixing the offset makes the ISO text carry it, such as "+02:00"; plain local time would be
// written without one.
std::string isoTime(const QDateTime &time) {
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate).toStdString();
}

// Cairo hands the file over in pieces, in order; `closure` is the byte array that collects them
// and must live until the surface is finished.
cairo_status_t appendTo(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data),
                                               static_cast<qsizetype>(length));
    return CAIRO_STATUS_SUCCESS;
}

void setMetadata(cairo_surface_t *surface, const std::vector<ReportSection> &sections) {
    const DocumentMetadata metadata = MetadataFor(DocumentCase(sections));
    const std::string now = isoTime(QDateTime::currentDateTime());
    const std::pair<cairo_pdf_metadata_t, std::string> entries[] = {
        {CAIRO_PDF_METADATA_TITLE, metadata.title},
        {CAIRO_PDF_METADATA_SUBJECT, metadata.subject},
        {CAIRO_PDF_METADATA_AUTHOR, metadata.author},
        {CAIRO_PDF_METADATA_KEYWORDS, metadata.keywords},
        {CAIRO_PDF_METADATA_CREATOR, std::string(ProgramName)},
        {CAIRO_PDF_METADATA_CREATE_DATE, now},
        {CAIRO_PDF_METADATA_MOD_DATE, now}};
    for (const auto &[key, value] : entries)
        if (!value.empty())
            cairo_pdf_surface_set_metadata(surface, key, value.c_str());
}

// One bookmark per report, on the first page of its section.
void addOutline(cairo_surface_t *surface, const Layout &layout,
                const std::vector<ReportSection> &sections, const std::vector<int> &shownPage) {
    std::size_t report = 0;
    for (std::size_t index = 0; index < layout.pages().size(); ++index) {
        const Page &page = layout.pages()[index];
        // A section whose first page was not chosen gets no bookmark, even when later pages of it
        // are shown.
        if (!page.sectionStarts || shownPage[index] < 0)
            continue;
        const ReportSection &section = sections[page.section];
        std::string title =
            section.hasChart ? "Report " + std::to_string(++report) + ", scored " + section.scoredAt
                             : "Text of no scored report";
        if (!section.details.caseId.empty())
            title += " (" + section.details.caseId + ")";
        // Refers to pages of the finished file, counted from 1. If only pages 3 and 4 are chosen,
        // page 3 has shownPage 0 and the target is "page=1".
        const std::string destination =
            "page=" + std::to_string(shownPage[index] + 1) + " pos=[0 0]";
        cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, title.c_str(),
                                      destination.c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
    }
}

bool isWholePdf(const QByteArray &bytes) {
    // Trimmed because a line end usually follows the closing marker. Only the two ends are looked
    // at, which shows a file cut short but says nothing of its contents.
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}
} // namespace

double ChartPlacement::xFor(double t) const {
    // Linear between the ends of the axis: from 20 to 80 on a plot 360 wide, 50 lies 180 from the
    // left edge. Values beyond the axis fall outside the plot, and the two ends must differ.
    return plot.left() + (t - axis.low) / (axis.high - axis.low) * plot.width();
}

ReportDocumentLayout LayOutReportDocument(const QPageSize &paper,
                                          const std::vector<ReportSection> &sections) {
    const Layout layout(paper, sections);
    return {static_cast<int>(layout.pages().size()), layout.charts()};
}

Result<QByteArray> ReportDocumentPdf(const std::vector<ReportSection> &sections,
                                     const QPageRanges &pages, const QPageSize &paper) {
    const Layout layout(paper, sections);
    QByteArray bytes;
    const QSizeF size = layout.pageSize();
    cairo_surface_t *surface =
        cairo_pdf_surface_create_for_stream(appendTo, &bytes, size.width(), size.height());
    setMetadata(surface, sections);
    cairo_t *cr = cairo_create(surface);
    // The place of each laid-out page in the file, counted from 0; -1 stands for a page left out.
    std::vector<int> shownPage(layout.pages().size(), -1);
    int shown = 0;
    cairo_tag_begin(cr, "Document", "");
    for (std::size_t index = 0; index < layout.pages().size(); ++index) {
        // An empty choice means the whole document; page ranges count from 1, the index from 0.
        if (!pages.isEmpty() && !pages.contains(static_cast<int>(index) + 1))
            continue;
        shownPage[index] = shown++;
        layout.drawPage(cr, index);
        cairo_show_page(cr);
    }
    cairo_tag_end(cr, "Document");
    // Needs shownPage complete, so it follows the loop, and must come before the surface is
    // finished, when the end of the file is written.
    addOutline(surface, layout, sections, shownPage);
    // Cairo keeps its first error and ignores later drawing, so one look after all pages is
    // enough. It must be read before the context is destroyed, and the surface's own status after
    // finishing, since that still writes.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
        return Outcome::Failed(
            std::string("the document could not be drawn (") +
            cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished) + ")");
    if (shown == 0)
        return Outcome::Failed("none of the pages asked for is in the document");
    if (!isWholePdf(bytes))
        return Outcome::Failed("the PDF that was made is not whole");
    return bytes;
}

Result<QByteArray> ReportDocumentPdfFor(const QString &path,
                                        const std::vector<ReportSection> &sections) {
    Result<QByteArray> pdf = ReportDocumentPdf(sections);
    if (pdf.ok())
        return pdf;
    return Outcome::Failed("The document for " + ShownPath(path).toStdString() +
                           " could not be made: " + pdf.reason() + ".");
}

std::vector<QImage> ReportDocumentImages(const std::vector<ReportSection> &sections,
                                         const QPageSize &paper, double dpi) {
    const Layout layout(paper, sections);
    // Layout works in points, 72 to the inch: 144 dpi gives a scale of 2 and an A4 image of 1190
    // by 1684 pixels.
    const double scale = dpi / 72;
    const QSizeF size = layout.pageSize();
    std::vector<QImage> images;
    for (std::size_t index = 0; index < layout.pages().size(); ++index) {
        QImage image(qRound(size.width() * scale), qRound(size.height() * scale),
                     QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the page drawing paints no background.
        image.fill(Qt::white);
        // Cairo draws straight into the image's memory, for which both formats have the same
        // layout. The surface must therefore be finished before the image is moved into the list.
        cairo_surface_t *surface = cairo_image_surface_create_for_data(
            image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
            static_cast<int>(image.bytesPerLine()));
        cairo_t *cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        layout.drawPage(cr, index);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        images.push_back(std::move(image));
    }
    return images;
}

// Checks the case lines and report lines in the faces the layout draws them in. The result is
// empty when no character lacks a glyph.
QString CharactersWithoutGlyph(const std::vector<ReportSection> &sections) {
    const DocumentContext context = MakeDocumentContext();
    QStringList named;
    const auto check = [&](DocumentFace face, const std::string &content, const QString &where) {
        for (const char32_t character :
             DocumentText(context.get(), face, content).charactersWithoutGlyph()) {
            // At least four hexadecimal digits, padded with zeros: 0xE9 becomes "U+00E9".
            const QString name = QStringLiteral("U+%1")
                                     .arg(static_cast<uint>(character), 4, 16, QLatin1Char('0'))
                                     .toUpper();
            const QString entry = name + QStringLiteral(" (") + where + QLatin1Char(')');
            // A character repeated in one line is named once; in two different lines it is named
            // for each.
            if (!named.contains(entry))
                named << entry;
        }
    };
    // Counts only sections with a chart, so text without a scored report does not use up a number.
    std::size_t report = 0;
    for (const ReportSection &section : sections) {
        const QString which = section.hasChart ? QStringLiteral("report %1").arg(++report)
                                               : QStringLiteral("text of no scored report");
        for (const std::string &line : CaseHeaderLines(section.details))
            check(DocumentFace::Text, line, which + QStringLiteral(", case details"));
        for (std::size_t i = 0; i < section.lines.size(); ++i)
            check(DocumentFace::Mono, section.lines[i],
                  which + QStringLiteral(", line %1").arg(i + 1));
    }
    return named.join(QStringLiteral(", "));
}

std::string ScoringTimeNow() {
    return LocalTimeWithOffset(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd HH:mm"))
        .toStdString();
}

std::string LocalDateToday() {
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

QPageSize LocalePaperSize() {
    // The locale's paper (LC_PAPER), as the C library gives it, in whole millimetres; where the
    // library has none, the measurement system tells A4 from Letter.
    const auto millimetres = [](nl_item item) {
        // For these items glibc returns the number itself in place of a pointer, so the value is
        // converted and must never be read as a string.
        return static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo(item)));
    };
    const int width = millimetres(_NL_PAPER_WIDTH);
    const int height = millimetres(_NL_PAPER_HEIGHT);
    if (width > 0 && height > 0) {
        // The fuzzy match allows for sizes rounded to whole millimetres: 210 by 297 becomes A4. A
        // size that matches no known paper is kept as it is.
        const QPageSize::PageSizeId known =
            QPageSize::id(QSizeF(width, height), QPageSize::Millimeter, QPageSize::FuzzyMatch);
        return known == QPageSize::Custom ? QPageSize(QSizeF(width, height), QPageSize::Millimeter)
                                          : QPageSize(known);
    }
    // Only the US system gives Letter; the British imperial one gets A4 like the metric system.
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout LocalePageLayout() {
    // The same margin as in printableArea, so a page set up from this layout agrees with where the
    // document is drawn.
    return QPageLayout(LocalePaperSize(), QPageLayout::Portrait,
                       QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
}

} // namespace zalk
