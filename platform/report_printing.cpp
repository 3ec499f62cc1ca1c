#include "report_printing.h"

#include "native_path.h"
#include "print_dialog.h"
#include "print_service.h"
#include "report_document.h"
#include "window_file_write.h"

#include <QAction>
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
Result<QString> checkPrinted(QPrinter &printer, const Outcome &painted) {
    if (!painted.ok())
        return Outcome::Failed(
            QStringLiteral("Printing on %1 failed: %2.")
                .arg(printer.printerName(), QString::fromStdString(painted.reason()))
                .toStdString());
    const Result<int> job = CheckJobAccepted(printer.printerName());
    if (!job.ok())
        return job.outcome();
    return SentToPrinter(printer.printerName(), job.value());
}

// A file is made as Export makes it and written as a save is: the printer never opens it.
Result<QString> printToFile(const QPrinter &printer, const std::vector<ReportSection> &sections) {
    const QString path = printer.outputFileName();
    const Result<QByteArray> pdf = ReportDocumentPdf(sections, printer.pageRanges());
    if (!pdf.ok())
        return pdf.outcome();
    if (const Outcome written = WriteFileKeepingWindowsAlive(path, pdf.value()); !written.ok())
        return written;
    return QStringLiteral("Printed to %1").arg(ShownPath(path));
}

Result<QString> printWith(QPrinter &printer, const std::vector<ReportSection> &sections) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printToFile(printer, sections);
    return checkPrinted(printer, PaintReportDocument(printer, sections, printer.pageRanges()));
}

// The preview's own Print action, which Qt would run inside the preview with a print dialog
// of its own.
QAction *printActionOf(const QPrintPreviewDialog &preview) {
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == QLatin1String("Print"))
            return action;
    return nullptr;
}
} // namespace

Result<QString> PrintReportDocument(QWidget *parent, Dialogs &dialogs,
                                    const std::vector<ReportSection> &sections) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    if (!AskHowToPrint(printer, parent, dialogs))
        return QString();
    return printWith(printer, sections);
}

Result<QString> PreviewReportDocument(QWidget *parent, Dialogs &dialogs,
                                      const std::vector<ReportSection> &sections) {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer);
    QPrintPreviewDialog preview(&printer, parent);
    Outcome painted = Outcome::Done();
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { painted = PaintReportDocument(*target, sections); });
    // Printing from the preview goes the road Print... goes; cancelled, the preview stays.
    Result<QString> printed = QString();
    if (QAction *print = printActionOf(preview)) {
        QObject::disconnect(print, &QAction::triggered, nullptr, nullptr);
        QObject::connect(print, &QAction::triggered, &preview, [&] {
            printed = PrintReportDocument(&preview, dialogs, sections);
            if (!printed.ok() || !printed.value().isEmpty())
                preview.accept();
        });
    }
    preview.exec();
    if (!painted.ok())
        return Outcome::Failed(QStringLiteral("The preview could not draw the document: %1.")
                                   .arg(QString::fromStdString(painted.reason()))
                                   .toStdString());
    return printed;
}

} // namespace zalk
