#include "report_printing.h"

#include "platform_error.h"
#include "print_service.h"
#include "report_document.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zalk {

namespace {
// The document's own margins on whatever paper the printer has.
void prepare(QPrinter &printer) {
    printer.setDocName(PrintJobName());
    const QPageLayout margins = LocalePageLayout();
    printer.setPageMargins(margins.margins(), margins.units());
}

// After the document went to `printer`: a failure to paint, or a job the print service refused,
// is never taken for a printed document.
void checkPrinted(QPrinter &printer, bool painted) {
    if (!painted)
        throw PlatformError(QStringLiteral("Printing on %1 failed: the document could not be printed.")
                                .arg(printer.printerName())
                                .toStdString());
    if (printer.outputFormat() == QPrinter::NativeFormat)
        CheckJobAccepted(printer.printerName());
}
} // namespace

bool PrintReportDocument(QWidget *parent, const std::vector<ReportSection> &sections, const CaseDetails &details) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    checkPrinted(printer, PaintReportDocument(printer, sections, details, printer.pageRanges()));
    return true;
}

void PreviewReportDocument(QWidget *parent, const std::vector<ReportSection> &sections, const CaseDetails &details) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    QPrintPreviewDialog preview(&printer, parent);
    // The preview paints to draw its pages and, when its print button is used, once more to
    // print; the dialog is accepted only after that last painting.
    bool painted = false;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        painted = PaintReportDocument(*target, sections, details, target->pageRanges());
    });
    if (preview.exec() == QDialog::Accepted)
        checkPrinted(printer, painted);
}

} // namespace zalk
