/*
 * Draws a case's T scores over its visits as a Qt widget, with one point and one vertical limit
 * bar per scale and visit. setVisits keeps the visits and asks for a repaint; paintEvent then
 * rebuilds the whole picture from them and the current widget size. VisitPositions turns the visit
 * dates into horizontal offsets, which the date labels and all three series share, so they stay
 * aligned.
 */
#include "case_chart.h"

#include <QDate>
#include <QPainter>
#include <QPainterPath>

namespace zalk {

namespace {
// The ends of the vertical axis. The grid loop in paintEvent repeats 10 and 90 as literals, so
// change them together.
constexpr double LowestT = 10;
constexpr double HighestT = 90;

struct Series {
    const char *name;
    QColor colour;
    // Pointer to member, so that one paint loop can read any of the scales from a visit's scores.
    const ScaleResult ScaleScores::*scale;
};
const Series SeriesShown[] = {
    {"Retrospective", QColor(0x1f, 0x5f, 0xa8), &ScaleScores::Retrospective},
    {"Prospective", QColor(0xb3, 0x4a, 0x00), &ScaleScores::Prospective},
    {"Total", QColor(0x2e, 0x7d, 0x32), &ScaleScores::Total}};

// A day number makes dates subtractable across months and years. VisitDate has to give ISO text
// for the parse to work.
qint64 dayOf(const CaseVisit &visit) {
    return QDate::fromString(QString::fromStdString(VisitDate(visit)), Qt::ISODate).toJulianDay();
}
} // namespace

// Offsets are proportional to elapsed days, and visits must be in date order because the first and
// last set the span. With width 400, visits on days 0, 10 and 40 land at 0, 100 and 400.
std::vector<double> VisitPositions(const std::vector<CaseVisit> &visits, double width) {
    std::vector<double> positions;
    if (visits.empty())
        return positions;
    const qint64 first = dayOf(visits.front());
    const qint64 span = dayOf(visits.back()) - first;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        // A zero span would divide by zero, so visits on one day are spread evenly by index: three
        // at width 400 give 0, 200 and 400. A single visit goes in the middle.
        if (span > 0)
            positions.push_back(width * double(dayOf(visits[i]) - first) / double(span));
        else
            positions.push_back(visits.size() == 1 ? width / 2
                                                   : width * double(i) / double(visits.size() - 1));
    }
    return positions;
}

CaseChart::CaseChart(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chartCase"));
    setMinimumSize(360, 200);
    setAccessibleName(QStringLiteral("T scores over the visits"));
}

void CaseChart::setVisits(const std::vector<CaseVisit> &visits) {
    visits_ = visits;
    // The painted chart has no text for assistive technology to read, so the same scores are also
    // given in words.
    QStringList described;
    for (const CaseVisit &visit : visits_)
        described << QStringLiteral("%1: Retrospective %2, Prospective %3, Total %4")
                         .arg(QString::fromStdString(VisitDate(visit)))
                         .arg(visit.scores.Retrospective.T)
                         .arg(visit.scores.Prospective.T)
                         .arg(visit.scores.Total.T);
    setAccessibleDescription(described.join(QStringLiteral("; ")));
    update();
}

void CaseChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics(font());
    // Room at both ends for half a date written under the first and the last visit.
    const double halfDate = metrics.horizontalAdvance(QStringLiteral("2026-01-01")) / 2.0 + 4;
    const double left =
        std::max<double>(metrics.horizontalAdvance(QStringLiteral("90")) + 10, halfDate);
    const QRectF plot = QRectF(rect()).adjusted(left, metrics.height() + 8, -halfDate,
                                                -(2 * metrics.height() + 10));
    // Maps a T score to a y coordinate, which grows downwards: 10 is the bottom edge, 50 the
    // middle, 90 the top. Values outside the range are drawn on the nearest edge.
    const auto yOf = [&](double t) {
        return plot.bottom() -
               (std::clamp(t, LowestT, HighestT) - LowestT) / (HighestT - LowestT) * plot.height();
    };
    // The average band and the axis.
    painter.fillRect(QRectF(plot.left(), yOf(60), plot.width(), yOf(40) - yOf(60)),
                     QColor(0, 0, 0, 18));
    painter.setPen(palette().color(QPalette::Text));
    for (int t = 10; t <= 90; t += 20) {
        painter.drawText(
            QRectF(0, yOf(t) - metrics.height() / 2.0, plot.left() - 5, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(t));
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.drawLine(QPointF(plot.left(), yOf(t)), QPointF(plot.right(), yOf(t)));
        // Back to the text colour for the next axis label and, after the loop, for the visit
        // dates.
        painter.setPen(palette().color(QPalette::Text));
    }
    // Without visits the band and the axis still show, but no dates, series or legend.
    if (visits_.empty())
        return;
    const std::vector<double> xs = VisitPositions(visits_, plot.width());
    for (std::size_t i = 0; i < visits_.size(); ++i)
        painter.drawText(QRectF(plot.left() + xs[i] - 50, plot.bottom() + 4, 100, metrics.height()),
                         Qt::AlignHCenter, QString::fromStdString(VisitDate(visits_[i])));
    // Each scale a little apart, so that its limits do not hide another's.
    double legendX = plot.left();
    for (int s = 0; s < 3; ++s) {
        const Series &series = SeriesShown[s];
        // Gives -6, 0 and 6 pixels, which centres the middle series on its date.
        const double offset = (s - 1) * 6.0;
        QPainterPath line;
        painter.setPen(QPen(series.colour, 2));
        for (std::size_t i = 0; i < visits_.size(); ++i) {
            const ScaleResult &scale = visits_[i].scores.*series.scale;
            const double x = plot.left() + xs[i] + offset;
            painter.drawLine(QPointF(x, yOf(scale.Lower)), QPointF(x, yOf(scale.Upper)));
            painter.drawEllipse(QPointF(x, yOf(scale.T)), 3.5, 3.5);
            if (i == 0)
                line.moveTo(x, yOf(scale.T));
            else
                line.lineTo(x, yOf(scale.T));
        }
        // Dashes set the line joining the visits apart from the solid limit bars.
        painter.setPen(QPen(series.colour, 1.5, Qt::DashLine));
        painter.drawPath(line);
        painter.setPen(series.colour);
        const QString name = QString::fromLatin1(series.name);
        painter.drawText(QPointF(legendX, metrics.ascent() + 2), name);
        legendX += metrics.horizontalAdvance(name) + 16;
    }
}

} // namespace zalk
