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

void paintOn(QPrinter &printer, const std::vector<ReportSection> &sections) {
    if (!PaintReportDocument(printer, sections, printer.pageRanges()))
        throw PlatformError(QStringLiteral("Printing on %1 failed: the document could not be printed.")
                                .arg(printer.printerName())
                                .toStdString());
    if (printer.outputFormat() == QPrinter::NativeFormat)
        CheckJobAccepted(printer.printerName());
}
} // namespace

bool PrintReportDocument(QWidget *parent, const std::vector<ReportSection> &sections) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paintOn(printer, sections);
    return true;
}

void PreviewReportDocument(QWidget *parent, const std::vector<ReportSection> &sections) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sections](QPrinter *target) { PaintReportDocument(*target, sections, target->pageRanges()); });
    preview.exec();
}

} // namespace zalk
