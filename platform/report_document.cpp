#include "report_document.h"

#include "program_config.h"
#include "qt_text.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <functional>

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

QFont sans(int size, bool bold = false) { return documentFont("Liberation Sans", size, bold); }
QFont mono() {
    QFont font = documentFont("Liberation Mono", MonoSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

using PageOp = std::function<void(QPainter &)>;

struct Page {
    std::size_t section = 0;
    std::vector<PageOp> ops;
};

QString provenanceText() {
    QStringList lines;
    for (const std::string &line : ProvenanceLines())
        lines << ToQString(line);
    return lines.join(QLatin1Char('\n'));
}

// Places the blocks of every section on pages, top to bottom, a new page where one would not fit.
class Layout {
public:
    explicit Layout(const QPageLayout &pageLayout) : area_(pageLayout.paintRect(QPageLayout::Point)) {
        const double footer = QFontMetricsF(sans(FooterSize))
                                  .boundingRect(QRectF(0, 0, area_.width(), 1000), Qt::TextWordWrap, provenanceText())
                                  .height();
        footerTop_ = area_.bottom() - footer;
        bodyTop_ = area_.top() + HeaderHeight + Gap;
        bodyBottom_ = footerTop_ - Gap;
    }

    void addSection(std::size_t index, const ReportSection &section) {
        startPage(index);
        addMonoLines(LinesBeforeOutputs(section.lines));
        addChart(section.scores);
        addMonoLines(LinesFromOutputs(section.lines));
    }

    ReportDocumentLayout result() const { return {static_cast<int>(pages_.size()), charts_}; }
    const std::vector<Page> &pages() const { return pages_; }
    const QRectF &area() const { return area_; }
    double footerTop() const { return footerTop_; }

private:
    void startPage(std::size_t section) {
        pages_.push_back({section, {}});
        y_ = bodyTop_;
    }

    void ensureRoom(double height) {
        if (y_ + height > bodyBottom_ && y_ > bodyTop_)
            startPage(pages_.back().section);
    }

    void addMonoLines(const std::vector<std::string> &lines) {
        // A line wider than the page goes on in the next line, never off the paper.
        const double advance = QFontMetricsF(mono()).horizontalAdvance(QLatin1Char('M'));
        const auto perLine = static_cast<qsizetype>(area_.width() / advance);
        for (const std::string &line : lines) {
            const QString whole = ToQString(line);
            for (qsizetype start = 0; start == 0 || start < whole.size(); start += perLine) {
                ensureRoom(MonoLine);
                const QString piece = whole.mid(start, perLine);
                const QPointF at(area_.left(), y_);
                pages_.back().ops.push_back([piece, at](QPainter &painter) {
                    painter.setFont(mono());
                    painter.setPen(Ink);
                    painter.drawText(QRectF(at, QSizeF(10000, MonoLine)), Qt::AlignLeft | Qt::AlignVCenter, piece);
                });
                y_ += MonoLine;
            }
        }
    }

    void addChart(const ScaleScores &scores) {
        const double height = ChartTitleHeight + 3 * ChartRowHeight + ChartAxisHeight;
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
        pages_.back().ops.push_back([chart, scales, left](QPainter &painter) { paintChart(painter, chart, scales, left); });
        y_ += height + 2 * Gap;
    }

    static void paintChart(QPainter &painter, const ChartPlacement &chart,
                           const std::array<ProfileScale, 3> &scales, double left) {
        const QRectF &plot = chart.plot;
        painter.setFont(sans(TextSize, true));
        painter.setPen(Ink);
        painter.drawText(QRectF(left, plot.top() - ChartTitleHeight, 10000, ChartTitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("T-score profile with 95% limits"));
        // The band and the mean stay grey, so that only the scores and their limits are black.
        painter.fillRect(QRectF(QPointF(chart.xFor(ProfileBandLow), plot.top()),
                                QPointF(chart.xFor(ProfileBandHigh), plot.bottom())),
                         Band);
        painter.setPen(QPen(Guide, 0.8, Qt::DashLine));
        painter.drawLine(QPointF(chart.xFor(ProfileMean), plot.top()), QPointF(chart.xFor(ProfileMean), plot.bottom()));
        painter.setPen(QPen(Guide, 0.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(plot);
        painter.setFont(sans(TextSize));
        for (int tick : chart.axis.ticks) {
            const double x = chart.xFor(tick);
            painter.setPen(QPen(Guide, 0.6));
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
            painter.setPen(Ink);
            painter.drawText(QRectF(x - 20, plot.bottom() + 5, 40, 12), Qt::AlignCenter, QString::number(tick));
        }
        painter.drawText(QRectF(plot.left(), plot.bottom() + 18, plot.width(), 14), Qt::AlignCenter,
                         QStringLiteral("T score (mean %1, SD 10; shaded band %2 to %3)")
                             .arg(ProfileMean).arg(ProfileBandLow).arg(ProfileBandHigh));
        for (int row = 0; row < 3; ++row)
            paintScale(painter, chart, scales[row], chart.rowCentres[row], left);
    }

    static void paintScale(QPainter &painter, const ChartPlacement &chart, const ProfileScale &scale,
                           double y, double left) {
        const QRectF &plot = chart.plot;
        painter.setPen(Ink);
        painter.setFont(sans(TextSize));
        painter.drawText(QRectF(left, y - ChartRowHeight / 2, ChartLabelWidth - 6, ChartRowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, ToQString(scale.name));
        painter.drawText(QRectF(plot.right() + 6, y - ChartRowHeight / 2, ChartValueWidth, ChartRowHeight),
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
    double footerTop_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    double y_ = 0;
    std::vector<Page> pages_;
    std::vector<ChartPlacement> charts_;
};

void paintFrame(QPainter &painter, const Layout &layout, const ReportSection &section, int page, int pageCount) {
    const QRectF &area = layout.area();
    painter.setPen(Ink);
    painter.setFont(sans(TitleSize, true));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                     ToQString(ProgramTitle));
    painter.setFont(sans(TextSize));
    painter.drawText(QRectF(area.left(), area.top() + 16, area.width(), 12), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Scored %1").arg(ToQString(section.scoredAt)));
    painter.drawText(QRectF(area.left(), area.top() + 16, area.width(), 12), Qt::AlignRight | Qt::AlignVCenter,
                     ToQString(PageLabel(page, pageCount)));
    painter.setPen(QPen(Guide, 0.6));
    painter.drawLine(QPointF(area.left(), area.top() + HeaderHeight - 2), QPointF(area.right(), area.top() + HeaderHeight - 2));
    painter.drawLine(QPointF(area.left(), layout.footerTop() - 3), QPointF(area.right(), layout.footerTop() - 3));
    painter.setPen(Ink);
    painter.setFont(sans(FooterSize));
    painter.drawText(QRectF(area.left(), layout.footerTop(), area.width(), area.bottom() - layout.footerTop()),
                     Qt::TextWordWrap, provenanceText());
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

ReportDocumentLayout LayOutReportDocument(const QPageLayout &layout, const std::vector<ReportSection> &sections) {
    return layOut(layout, sections).result();
}

bool PaintReportDocument(QPagedPaintDevice &device, const std::vector<ReportSection> &sections,
                         const QPageRanges &pages) {
    const QPageLayout pageLayout = device.pageLayout();
    const Layout layout = layOut(pageLayout, sections);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Points on the page: the painter starts at the printable area's corner.
    const double scale = device.logicalDpiX() / 72.0;
    const QPointF origin = pageLayout.paintRect(QPageLayout::Point).topLeft();
    const int pageCount = static_cast<int>(layout.pages().size());
    bool first = true;
    for (int page = 0; page < pageCount; ++page) {
        if (!pages.isEmpty() && !pages.contains(page + 1))
            continue;
        if (!first && !device.newPage())
            return false;
        first = false;
        painter.resetTransform();
        painter.scale(scale, scale);
        painter.translate(-origin);
        painter.setRenderHint(QPainter::Antialiasing);
        const Page &content = layout.pages()[static_cast<std::size_t>(page)];
        paintFrame(painter, layout, sections[content.section], page + 1, pageCount);
        for (const PageOp &op : content.ops)
            op(painter);
    }
    return painter.end();
}

std::string ScoringTimeNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
}

QPageLayout LocalePageLayout() {
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
}

QByteArray ReportDocumentPdf(const std::vector<ReportSection> &sections) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(LocalePageLayout());
        writer.setResolution(1200);
        writer.setTitle(ToQString(ProgramTitle));
        writer.setCreator(ToQString(ProgramName));
        if (!PaintReportDocument(writer, sections))
            return {};
    }
    return bytes;
}

} // namespace zalk
