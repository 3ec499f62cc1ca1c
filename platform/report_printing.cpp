#include "report_printing.h"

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
Outcome checkPrinted(QPrinter &printer, const Outcome &painted) {
    if (!painted.ok())
        return Outcome::Failed(
            QStringLiteral("Printing on %1 failed: %2.")
                .arg(printer.printerName(), QString::fromStdString(painted.reason()))
                .toStdString());
    if (printer.outputFormat() == QPrinter::NativeFormat)
        return CheckJobAccepted(printer.printerName());
    return Outcome::Done();
}
} // namespace

Result<bool> PrintReportDocument(QWidget *parent, const std::vector<ReportSection> &sections,
                                 const CaseDetails &details) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (const Outcome printed = checkPrinted(
            printer, PaintReportDocument(printer, sections, details, printer.pageRanges()));
        !printed.ok())
        return printed;
    return true;
}

Outcome PreviewReportDocument(QWidget *parent, const std::vector<ReportSection> &sections,
                              const CaseDetails &details) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    QPrintPreviewDialog preview(&printer, parent);
    // The preview paints to draw its pages and, when its print button is used, once more to
    // print; the dialog is accepted only after that last painting.
    Outcome painted = Outcome::Failed("the document was not drawn");
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
            painted = PaintReportDocument(*target, sections, details, target->pageRanges());
        });
    if (preview.exec() == QDialog::Accepted)
        return checkPrinted(printer, painted);
    return Outcome::Done();
}

} // namespace zalk
