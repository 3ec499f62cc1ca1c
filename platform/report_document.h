#pragma once

#include "clinical_report.h"
#include "outcome.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QRectF>

#include <array>
#include <vector>

class QPagedPaintDevice;

namespace zalk {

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
    std::vector<ChartPlacement> charts; // one per section
};

// The clinical report: on every page a header (the program's title, its section's case details,
// when the section was scored, "Page n of m") and a provenance footer; for every section, on pages
// of its own, the report's lines up to its outputs (wrapped at blanks), the T-score profile chart
// (with a line saying so where the report's text was changed), and the outputs. Laid out in points
// on the page of `layout`, the same for every route (export, preview, print, --pdf).
ReportDocumentLayout LayOutReportDocument(const QPageLayout &layout,
                                          const std::vector<ReportSection> &sections);

// Paints the document on a paged device (a PDF writer, a printer, a print preview), starting on
// its current page; with `pages`, only those pages (counted from 1). Fails, saying which step,
// when the device cannot be painted on.
Outcome PaintReportDocument(QPagedPaintDevice &device, const std::vector<ReportSection> &sections,
                            const QPageRanges &pages = {});

// The characters of the document's text that no installed font can draw, each once, in the
// order met; empty when every character has a glyph in some font.
QString CharactersWithoutGlyph(const std::vector<ReportSection> &sections);

// When a Compute scored, as the document states it: local date and time to the minute, with
// the offset from UTC ("2026-12-15 10:56 +01:00").
std::string ScoringTimeNow();

// The paper of the user's locale (LC_PAPER: A4, Letter or what it names).
QPageSize LocalePaperSize();

// The locale's paper with 15 mm margins.
QPageLayout LocalePageLayout();

// The document as a PDF (fonts embedded) on the locale's paper, with its case (the one all its
// reports share, if they do) in its metadata (title, subject, author, keywords), or why it
// cannot be made; with `pages`, only those pages (counted from 1).
Result<QByteArray> ReportDocumentPdf(const std::vector<ReportSection> &sections,
                                     const QPageRanges &pages = {});

} // namespace zalk
