#pragma once

#include "clinical_report.h"
#include "outcome.h"

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <array>
#include <string>
#include <vector>

namespace zalk {

// The paper of the user's locale (LC_PAPER: A4, Letter or what it names).
QPageSize LocalePaperSize();

// The locale's paper with the document's 15 mm margins.
QPageLayout LocalePageLayout();

// Where a section's profile chart stands: its page (from 0), its plot area and the centre line of
// each scale's row, in points from the page's top-left corner.
struct ChartPlacement {
    int page = 0;
    QRectF plot;
    std::array<double, 3> rowCentres{};
    ProfileAxis axis;
    // The horizontal place of a T score in the plot.
    double xFor(double t) const;
};

struct ReportDocumentLayout {
    int pageCount = 0;
    std::vector<ChartPlacement> charts; // one per section with a chart
};

// The clinical report, typeset with Pango and drawn by Cairo, the same drawing for every route
// (export, preview, print, --pdf): on every page a header (the program's title, its section's
// case details, when the section was scored, "Page n of m") and a provenance footer; for every
// section, on pages of its own, the report's lines up to its outputs, the T-score profile chart
// (with a line saying so where the report's text was changed), and the outputs. Every line is
// broken by measured width within the margins, a continuation under the text it continues.
ReportDocumentLayout LayOutReportDocument(const QPageSize &paper,
                                          const std::vector<ReportSection> &sections);

// The document as a PDF (fonts embedded and subset, its text layer the text as typed, tagged,
// one bookmark per report) on `paper`, with its case (the one all its reports share, if they
// do) in its metadata (title, subject, author, keywords) and when it was made; or why it cannot
// be made. With `pages`, only those pages (counted from 1). Never a PDF that is not whole.
Result<QByteArray> ReportDocumentPdf(const std::vector<ReportSection> &sections,
                                     const QPageRanges &pages = {},
                                     const QPageSize &paper = LocalePaperSize());

// The document made to be written to the file at `path` (Export, zalk-score --pdf): as
// ReportDocumentPdf on the locale's paper, a failure told in the one wording of a document that
// could not be made, "The document for <path> could not be made: <reason>."
Result<QByteArray> ReportDocumentPdfFor(const QString &path,
                                        const std::vector<ReportSection> &sections);

// The document's pages drawn as images at `dpi`, as the PDF holds them: what the preview shows.
std::vector<QImage> ReportDocumentImages(const std::vector<ReportSection> &sections,
                                         const QPageSize &paper, double dpi);

// The characters of the document that no installed font can draw, named by code point and
// where they stand ("U+20BB7 (report 1, line 4), U+0378 (report 2, case details)"); empty when
// every character has a glyph in some font.
QString CharactersWithoutGlyph(const std::vector<ReportSection> &sections);

// When a Compute scored, as the document states it: local date and time to the minute, with
// the offset from UTC ("2026-12-15 10:56 +01:00").
std::string ScoringTimeNow();

// Today's date where the user is, YYYY-MM-DD: no assessment or birth comes after it.
std::string LocalDateToday();

} // namespace zalk
