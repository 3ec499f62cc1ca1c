#include "report_document.h"

#include "program_config.h"
#include "qt_text.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>

#include <cstdint>
#include <functional>
#include <langinfo.h>
#include <map>

namespace zalk {

namespace {
// Sizes in points; the painter's unit is the point.
constexpr double MarginMm = 15;
constexpr int TitleSize = 10;
constexpr int TextSize = 9;
constexpr int MonoSize = 8;
constexpr int FooterSize = 7;
constexpr double MonoLine = 10;
constexpr double HeaderHeight = 34;
constexpr double CaseLineHeight = 12;
constexpr double NoteHeight = 14;
constexpr double Gap = 8;
constexpr double ChartLabelWidth = 80;
constexpr double ChartValueWidth = 72;
constexpr double ChartTitleHeight = 18;
constexpr double ChartRowHeight = 28;
constexpr double ChartAxisHeight = 36;
constexpr double PointRadius = 4.5;
constexpr double CapHalfHeight = 3;
constexpr double BarWidth = 1.6;
const QColor Ink = Qt::black;
const QColor Guide(0x80, 0x80, 0x80);
const QColor Band(0xE0, 0xE0, 0xE0);

QFont documentFont(const char *family, int size, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(size); // one pixel is one point under the painter's scale
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont sans(int size, bool bold = false) {
    return documentFont("Liberation Sans", size, bold);
}
QFont mono() {
    QFont font = documentFont("Liberation Mono", MonoSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

using PageOp = std::function<void(QPainter &)>;

struct Page {
    std::size_t section = 0;
    std::vector<PageOp> ops;
    double headerHeight = 0; // with the lines of its section's case
};

QString provenanceText(const std::string &decimalSeparator = ".") {
    QStringList lines;
    for (const std::string &line : ProvenanceLines(decimalSeparator))
        lines << ToQString(line);
    return lines.join(QLatin1Char('\n'));
}

double headerHeightFor(const CaseDetails &details) {
    return HeaderHeight + CaseLineHeight * static_cast<double>(CaseHeaderLines(details).size());
}

// Places the blocks of every section on pages, top to bottom, a new page where one would not fit.
class Layout {
  public:
    explicit Layout(const QPageLayout &pageLayout)
        : area_(pageLayout.paintRect(QPageLayout::Point)) {
        const double footer =
            QFontMetricsF(sans(FooterSize))
                .boundingRect(QRectF(0, 0, area_.width(), 1000), Qt::TextWordWrap, provenanceText())
                .height();
        footerTop_ = area_.bottom() - footer;
        bodyBottom_ = footerTop_ - Gap;
    }

    // Each section's pages carry its own case in their header.
    void addSection(std::size_t index, const ReportSection &section) {
        headerHeight_ = headerHeightFor(section.details);
        bodyTop_ = area_.top() + headerHeight_ + Gap;
        startPage(index);
        if (!section.hasChart) {
            addMonoLines(section.lines);
            return;
        }
        addMonoLines(LinesBeforeOutputs(section.lines));
        addChart(section.scores, section.edited);
        addMonoLines(LinesFromOutputs(section.lines));
    }

    ReportDocumentLayout result() const { return {static_cast<int>(pages_.size()), charts_}; }
    const std::vector<Page> &pages() const { return pages_; }
    const QRectF &area() const { return area_; }
    double footerTop() const { return footerTop_; }

  private:
    void startPage(std::size_t section) {
        pages_.push_back({section, {}, headerHeight_});
        y_ = bodyTop_;
    }

    void ensureRoom(double height) {
        if (y_ + height > bodyBottom_ && y_ > bodyTop_)
            startPage(pages_.back().section);
    }

    void addMonoLines(const std::vector<std::string> &lines) {
        // A line wider than the page goes on in the next line, never off the paper.
        const double advance = QFontMetricsF(mono()).horizontalAdvance(QLatin1Char('M'));
        const auto perLine = static_cast<std::size_t>(area_.width() / advance);
        for (const std::string &line : lines) {
            for (const std::string &wrapped : WrapReportLine(line, perLine)) {
                ensureRoom(MonoLine);
                const QString piece = ToQString(wrapped);
                const QPointF at(area_.left(), y_);
                pages_.back().ops.push_back([piece, at](QPainter &painter) {
                    painter.setFont(mono());
                    painter.setPen(Ink);
                    painter.drawText(QRectF(at, QSizeF(10000, MonoLine)),
                                     Qt::AlignLeft | Qt::AlignVCenter, piece);
                });
                y_ += MonoLine;
            }
        }
    }

    void addChart(const ScaleScores &scores, bool edited) {
        const double height =
            ChartTitleHeight + 3 * ChartRowHeight + ChartAxisHeight + (edited ? NoteHeight : 0);
        ensureRoom(height + Gap);
        ChartPlacement chart;
        chart.page = static_cast<int>(pages_.size()) - 1;
        chart.axis = ProfileAxisFor(scores);
        chart.plot = QRectF(area_.left() + ChartLabelWidth, y_ + Gap + ChartTitleHeight,
                            area_.width() - ChartLabelWidth - ChartValueWidth, 3 * ChartRowHeight);
        for (int row = 0; row < 3; ++row)
            chart.rowCentres[row] = chart.plot.top() + (row + 0.5) * ChartRowHeight;
        charts_.push_back(chart);
        const auto scales = ProfileScales(scores);
        const double left = area_.left();
        pages_.back().ops.push_back(
            [chart, scales, left](QPainter &painter) { paintChart(painter, chart, scales, left); });
        if (edited) {
            // The chart never disagrees silently with the text beside it.
            const QRectF note(left, chart.plot.bottom() + ChartAxisHeight, area_.width(),
                              NoteHeight);
            pages_.back().ops.push_back([note](QPainter &painter) {
                painter.setFont(sans(TextSize, true));
                painter.setPen(Ink);
                painter.drawText(note, Qt::AlignLeft | Qt::AlignVCenter,
                                 ToQString(EditedReportNote));
            });
        }
        y_ += height + 2 * Gap;
    }

    static void paintChart(QPainter &painter, const ChartPlacement &chart,
                           const std::array<ProfileScale, 3> &scales, double left) {
        const QRectF &plot = chart.plot;
        painter.setFont(sans(TextSize, true));
        painter.setPen(Ink);
        painter.drawText(QRectF(left, plot.top() - ChartTitleHeight, 10000, ChartTitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("T-score profile with 95% limits"));
        // The band and the mean stay grey, so that only the scores and their limits are black.
        painter.fillRect(QRectF(QPointF(chart.xFor(ProfileBandLow), plot.top()),
                                QPointF(chart.xFor(ProfileBandHigh), plot.bottom())),
                         Band);
        painter.setPen(QPen(Guide, 0.8, Qt::DashLine));
        painter.drawLine(QPointF(chart.xFor(ProfileMean), plot.top()),
                         QPointF(chart.xFor(ProfileMean), plot.bottom()));
        painter.setPen(QPen(Guide, 0.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(plot);
        painter.setFont(sans(TextSize));
        for (int tick : chart.axis.ticks) {
            const double x = chart.xFor(tick);
            painter.setPen(QPen(Guide, 0.6));
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
            painter.setPen(Ink);
            painter.drawText(QRectF(x - 20, plot.bottom() + 5, 40, 12), Qt::AlignCenter,
                             QString::number(tick));
        }
        painter.drawText(QRectF(plot.left(), plot.bottom() + 18, plot.width(), 14), Qt::AlignCenter,
                         QStringLiteral("T score (mean %1, SD 10; shaded band %2 to %3)")
                             .arg(ProfileMean)
                             .arg(ProfileBandLow)
                             .arg(ProfileBandHigh));
        for (int row = 0; row < 3; ++row)
            paintScale(painter, chart, scales[row], chart.rowCentres[row], left);
    }

    static void paintScale(QPainter &painter, const ChartPlacement &chart,
                           const ProfileScale &scale, double y, double left) {
        const QRectF &plot = chart.plot;
        painter.setPen(Ink);
        painter.setFont(sans(TextSize));
        painter.drawText(QRectF(left, y - ChartRowHeight / 2, ChartLabelWidth - 6, ChartRowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, ToQString(scale.name));
        painter.drawText(
            QRectF(plot.right() + 6, y - ChartRowHeight / 2, ChartValueWidth, ChartRowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("%1 (%2 to %3)").arg(scale.t).arg(scale.lower).arg(scale.upper));
        const double lower = chart.xFor(scale.lower);
        const double upper = chart.xFor(scale.upper);
        painter.setPen(QPen(Ink, BarWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(lower, y), QPointF(upper, y));
        painter.setPen(QPen(Ink, 1.2, Qt::SolidLine, Qt::FlatCap));
        for (double x : {lower, upper})
            painter.drawLine(QPointF(x, y - CapHalfHeight), QPointF(x, y + CapHalfHeight));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink);
        painter.drawEllipse(QPointF(chart.xFor(scale.t), y), PointRadius, PointRadius);
        painter.setBrush(Qt::NoBrush);
    }

    QRectF area_;
    double headerHeight_ = 0;
    double footerTop_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    double y_ = 0;
    std::vector<Page> pages_;
    std::vector<ChartPlacement> charts_;
};

void paintFrame(QPainter &painter, const Layout &layout, const Page &content,
                const ReportSection &section, int page, int pageCount) {
    const QRectF &area = layout.area();
    painter.setPen(Ink);
    painter.setFont(sans(TitleSize, true));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), 14),
                     Qt::AlignLeft | Qt::AlignVCenter, ToQString(ProgramTitle));
    painter.setFont(sans(TextSize));
    if (section.hasChart)
        painter.drawText(QRectF(area.left(), area.top() + 16, area.width(), 12),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Scored %1").arg(ToQString(section.scoredAt)));
    painter.drawText(QRectF(area.left(), area.top() + 16, area.width(), 12),
                     Qt::AlignRight | Qt::AlignVCenter, ToQString(PageLabel(page, pageCount)));
    double y = area.top() + 16 + CaseLineHeight;
    for (const std::string &line : CaseHeaderLines(section.details)) {
        painter.drawText(QRectF(area.left(), y, area.width(), CaseLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, ToQString(line));
        y += CaseLineHeight;
    }
    painter.setPen(QPen(Guide, 0.6));
    const double rule = area.top() + content.headerHeight - 2;
    painter.drawLine(QPointF(area.left(), rule), QPointF(area.right(), rule));
    painter.drawLine(QPointF(area.left(), layout.footerTop() - 3),
                     QPointF(area.right(), layout.footerTop() - 3));
    painter.setPen(Ink);
    painter.setFont(sans(FooterSize));
    painter.drawText(
        QRectF(area.left(), layout.footerTop(), area.width(), area.bottom() - layout.footerTop()),
        Qt::TextWordWrap, provenanceText(section.decimalSeparator));
}

Layout layOut(const QPageLayout &pageLayout, const std::vector<ReportSection> &sections) {
    Layout layout(pageLayout);
    for (std::size_t i = 0; i < sections.size(); ++i)
        layout.addSection(i, sections[i]);
    return layout;
}
} // namespace

double ChartPlacement::xFor(double t) const {
    return plot.left() + (t - axis.low) / (axis.high - axis.low) * plot.width();
}

ReportDocumentLayout LayOutReportDocument(const QPageLayout &layout,
                                          const std::vector<ReportSection> &sections) {
    return layOut(layout, sections).result();
}

Outcome PaintReportDocument(QPagedPaintDevice &device, const std::vector<ReportSection> &sections,
                            const QPageRanges &pages) {
    const QPageLayout pageLayout = device.pageLayout();
    const Layout layout = layOut(pageLayout, sections);
    QPainter painter;
    if (!painter.begin(&device))
        return Outcome::Failed("the document could not be started");
    // Points on the page: the painter starts at the printable area's corner.
    const double scale = device.logicalDpiX() / 72.0;
    const QPointF origin = pageLayout.paintRect(QPageLayout::Point).topLeft();
    const int pageCount = static_cast<int>(layout.pages().size());
    bool first = true;
    for (int page = 0; page < pageCount; ++page) {
        if (!pages.isEmpty() && !pages.contains(page + 1))
            continue;
        if (!first && !device.newPage())
            return Outcome::Failed("page " + std::to_string(page + 1) + " could not be started");
        first = false;
        painter.resetTransform();
        painter.scale(scale, scale);
        painter.translate(-origin);
        painter.setRenderHint(QPainter::Antialiasing);
        const Page &content = layout.pages()[static_cast<std::size_t>(page)];
        paintFrame(painter, layout, content, sections[content.section], page + 1, pageCount);
        for (const PageOp &op : content.ops)
            op(painter);
    }
    return painter.end() ? Outcome::Done() : Outcome::Failed("the document could not be finished");
}

std::string ScoringTimeNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const int magnitude = std::abs(offset);
    return (now.toString(QStringLiteral("yyyy-MM-dd HH:mm ")) +
            (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
            QStringLiteral("%1:%2")
                .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                .arg(magnitude % 60, 2, 10, QLatin1Char('0')))
        .toStdString();
}

namespace {
// Whether some installed font has a glyph for the character: the document's own fonts first,
// then every family, as the font fallback would look.
bool hasGlyph(char32_t character) {
    static QHash<char32_t, bool> known;
    if (auto found = known.constFind(character); found != known.constEnd())
        return *found;
    bool covered = QRawFont::fromFont(mono()).supportsCharacter(character) ||
                   QRawFont::fromFont(sans(TextSize)).supportsCharacter(character);
    const QStringList families = QFontDatabase::families();
    for (qsizetype i = 0; !covered && i < families.size(); ++i)
        covered = QRawFont::fromFont(QFont(families[i])).supportsCharacter(character);
    known.insert(character, covered);
    return covered;
}

QString documentText(const std::vector<ReportSection> &sections) {
    QString text;
    for (const ReportSection &section : sections) {
        for (const std::string &line : section.lines)
            text += ToQString(line);
        for (const std::string &line : CaseHeaderLines(section.details))
            text += ToQString(line);
    }
    return text;
}

// A PDF string: ASCII as it is, anything else as UTF-16 with its byte-order mark.
QByteArray pdfString(const std::string &text) {
    const QString value = ToQString(text);
    bool plain = true;
    for (const QChar c : value)
        plain = plain && c.unicode() >= 32 && c.unicode() < 127 && c != QLatin1Char('(') &&
                c != QLatin1Char(')') && c != QLatin1Char('\\');
    if (plain)
        return '(' + value.toLatin1() + ')';
    QByteArray hex = "<FEFF";
    for (const QChar c : value)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// An object of the PDF by its number, and its body (what stands between "obj" and "endobj").
struct PdfObject {
    int number = 0;
    QByteArray body;
};

// The PDF with `objects` added or replaced as an incremental update: the bytes Qt wrote stay as
// they are, and the new objects, a cross-reference section and a trailer follow them.
QByteArray withIncrementalUpdate(QByteArray pdf, std::vector<PdfObject> objects,
                                 const QByteArray &information) {
    static const QRegularExpression trailerPattern(
        QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch trailer;
    for (auto matches = trailerPattern.globalMatch(QString::fromLatin1(pdf)); matches.hasNext();)
        trailer = matches.next();
    if (!trailer.hasMatch())
        return {};
    const auto entry = [&](const char *key) {
        const QRegularExpression pattern(QStringLiteral("/%1\\s+(\\d+)").arg(QLatin1String(key)));
        return pattern.match(trailer.captured(1)).captured(1);
    };
    const int size = entry("Size").toInt();
    const QString root = entry("Root");
    if (size <= 0 || root.isEmpty())
        return {};
    const int informationObject = size;
    objects.push_back({informationObject, information});
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    QByteArray xref = "xref\n";
    for (const PdfObject &object : objects) {
        xref += QByteArray::number(object.number) + " 1\n" +
                QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(object.number) + " 0 obj\n" + object.body + "\nendobj\n";
    }
    const qsizetype xrefAt = pdf.size();
    pdf += xref + "trailer\n<<\n/Size " + QByteArray::number(informationObject + 1) + "\n/Root " +
           root.toLatin1() + " 0 R\n/Info " + QByteArray::number(informationObject) +
           " 0 R\n/Prev " + trailer.captured(2).toLatin1() + "\n>>\nstartxref\n" +
           QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}

QByteArray informationDictionary(const DocumentMetadata &metadata) {
    QByteArray dictionary = "<<\n/Title " + pdfString(metadata.title) + "\n/Subject " +
                            pdfString(metadata.subject) + "\n/Keywords " +
                            pdfString(metadata.keywords) + "\n/Creator " +
                            pdfString(std::string(ProgramName)) + "\n/Producer " +
                            pdfString(std::string(ProgramName) + " (Qt " + qVersion() + ")");
    if (!metadata.author.empty())
        dictionary += "\n/Author " + pdfString(metadata.author);
    return dictionary + "\n>>";
}

// The characters beyond U+FFFF that the document draws, each once, by the PDF name of the font
// that draws them, in the order they are first drawn (each page's header, then its text).
std::map<QByteArray, std::vector<char32_t>>
charactersBeyondTheFirstPlane(const std::vector<ReportSection> &sections) {
    std::vector<std::pair<QString, QFont>> texts;
    for (const ReportSection &section : sections) {
        for (const std::string &line : CaseHeaderLines(section.details))
            texts.emplace_back(ToQString(line), sans(TextSize));
        for (const std::string &line : section.lines)
            texts.emplace_back(ToQString(line), mono());
    }
    std::map<QByteArray, std::vector<char32_t>> byFont;
    QSet<char32_t> seen;
    for (const auto &[text, font] : texts)
        for (const char32_t character : text.toUcs4()) {
            if (character <= 0xFFFF || seen.contains(character))
                continue;
            seen.insert(character);
            QTextLayout layout(QString::fromUcs4(&character, 1), font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            if (!runs.isEmpty())
                byFont[runs.constFirst().rawFont().familyName().remove(QLatin1Char(' ')).toLatin1()]
                    .push_back(character);
        }
    return byFont;
}

QByteArray utf16Hex(char32_t character) {
    QByteArray hex;
    for (const QChar unit : QString::fromUcs4(&character, 1))
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// Qt's PDF writer maps to text only the glyphs of characters up to U+FFFF, so an emoji would be
// drawn but missing from the text a reader searches and copies. A font's glyphs are numbered in
// the order first drawn; those the map lacks are, in that order, the characters beyond U+FFFF
// that the font drew. Their mappings are added to each such font's map.
std::vector<PdfObject>
completedTextMaps(const QByteArray &pdf,
                  const std::map<QByteArray, std::vector<char32_t>> &byFont) {
    static const QRegularExpression fontPattern(
        QStringLiteral("/Subtype /Type0\\s*/BaseFont /(\\S+)[^>]*?/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression mapped(
        QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]{4})> (\\[[^\\]]*\\]|<[0-9A-F]+>)"));
    std::vector<PdfObject> objects;
    const QString text = QString::fromLatin1(pdf);
    for (auto fonts = fontPattern.globalMatch(text); fonts.hasNext();) {
        const QRegularExpressionMatch font = fonts.next();
        const auto found = byFont.find(font.captured(1).toLatin1());
        if (found == byFont.end())
            continue;
        const int number = font.captured(2).toInt();
        const QRegularExpression objectPattern(
            QStringLiteral("\\b%1 0 obj\\s*<<\\s*/Length \\d+\\s*>>\\s*stream\\n(.*?)endcmap")
                .arg(number),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch object = objectPattern.match(text);
        if (!object.hasMatch())
            continue;
        QSet<int> covered;
        for (auto ranges = mapped.globalMatch(object.captured(1)); ranges.hasNext();) {
            const QRegularExpressionMatch range = ranges.next();
            for (int cid = range.captured(1).toInt(nullptr, 16);
                 cid <= range.captured(2).toInt(nullptr, 16); ++cid)
                covered.insert(cid);
        }
        QByteArray added;
        int cid = 1;
        for (const char32_t character : found->second) {
            while (covered.contains(cid))
                ++cid;
            added += '<' + QByteArray::number(cid++, 16).rightJustified(4, '0').toUpper() + "> <" +
                     utf16Hex(character) + ">\n";
        }
        const QByteArray map = object.captured(1).toLatin1() +
                               QByteArray::number(found->second.size()) + " beginbfchar\n" + added +
                               "endbfchar\nendcmap\nCMapName currentdict /CMap "
                               "defineresource pop\nend\nend\n";
        objects.push_back({number, "<< /Length " + QByteArray::number(map.size()) +
                                       " >>\nstream\n" + map + "\nendstream"});
    }
    return objects;
}
} // namespace

QString CharactersWithoutGlyph(const std::vector<ReportSection> &sections) {
    QString missing;
    for (const char32_t character : documentText(sections).toUcs4()) {
        const QString shown = QString::fromUcs4(&character, 1);
        if (character >= 0x80 && !missing.contains(shown) && !hasGlyph(character))
            missing += shown;
    }
    return missing;
}

QPageSize LocalePaperSize() {
    // The locale's paper (LC_PAPER), as the C library gives it, in whole millimetres; where the
    // library has none, the measurement system tells A4 from Letter.
    const auto millimetres = [](nl_item item) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo(item)));
    };
    const int width = millimetres(_NL_PAPER_WIDTH);
    const int height = millimetres(_NL_PAPER_HEIGHT);
    if (width > 0 && height > 0) {
        const QPageSize::PageSizeId known =
            QPageSize::id(QSizeF(width, height), QPageSize::Millimeter, QPageSize::FuzzyMatch);
        return known == QPageSize::Custom ? QPageSize(QSizeF(width, height), QPageSize::Millimeter)
                                          : QPageSize(known);
    }
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout LocalePageLayout() {
    return QPageLayout(LocalePaperSize(), QPageLayout::Portrait,
                       QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
}

Result<QByteArray> ReportDocumentPdf(const std::vector<ReportSection> &sections,
                                     const QPageRanges &pages) {
    const DocumentMetadata metadata = MetadataFor(DocumentCase(sections));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(LocalePageLayout());
        writer.setResolution(1200);
        writer.setTitle(ToQString(metadata.title));
        writer.setCreator(ToQString(ProgramName));
        if (const Outcome painted = PaintReportDocument(writer, sections, pages); !painted.ok())
            return painted;
    }
    QByteArray pdf = withIncrementalUpdate(
        bytes, completedTextMaps(bytes, charactersBeyondTheFirstPlane(sections)),
        informationDictionary(metadata));
    if (pdf.isEmpty())
        return Outcome::Failed("the PDF writer's output could not be completed");
    return pdf;
}

} // namespace zalk
