#include "report_printing.h"

#include "print_dialog.h"
#include "print_service.h"
#include "report_document.h"
#include "window_file_write.h"

#include <QAction>
#include <QPainter>
#include <QPrintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zalk {

namespace {
// What the preview draws its pages from: the document's pages as images, sharp on paper too.
constexpr double PreviewDpi = 200;

// The document is laid out on the paper the printer is set to, edge to edge: its own margins
// are part of its pages.
void prepare(QPrinter &printer, const QPageSize &paper) {
    printer.setDocName(PrintJobName());
    printer.setFullPage(true);
    printer.setPageSize(paper);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// Where Qt's print dialog keeps the print-service options it set (its key in Qt's print engine).
const auto DialogServiceOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The service options the dialog set, as name and value, but for the page range: the document
// is drawn with only those pages, and the printer must not pick from them again.
std::vector<std::pair<QByteArray, QByteArray>> dialogServiceOptions(const QPrinter &printer) {
    const QStringList flat = printer.printEngine()->property(DialogServiceOptions).toStringList();
    std::vector<std::pair<QByteArray, QByteArray>> options;
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        if (flat[i] != QLatin1String("page-ranges") && !flat[i + 1].isEmpty())
            options.emplace_back(flat[i].toUtf8(), flat[i + 1].toUtf8());
    return options;
}

PrintJobOptions jobOptions(const QPrinter &printer) {
    PrintJobOptions options;
    options.serviceOptions = dialogServiceOptions(printer);
    options.copies = std::max(1, printer.copyCount());
    options.collate = printer.collateCopies();
    options.sides = printer.duplex() == QPrinter::DuplexLongSide ? PrintJobOptions::Sides::LongEdge
                    : printer.duplex() == QPrinter::DuplexShortSide
                        ? PrintJobOptions::Sides::ShortEdge
                        : PrintJobOptions::Sides::One;
    return options;
}

// The pages asked for, drawn as Export draws them: to a file as a save writes one, to a printer
// as one PDF job for the print service.
Result<QString> printWith(const QPrinter &printer, const std::vector<ReportSection> &sections) {
    const Result<QByteArray> pdf =
        ReportDocumentPdf(sections, printer.pageRanges(), printer.pageLayout().pageSize());
    if (!pdf.ok())
        return PrintingFailed(printer, QString::fromStdString(pdf.reason()));
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString path = printer.outputFileName();
        if (const Outcome written = WriteFileKeepingWindowsAlive(path, pdf.value()); !written.ok())
            return written;
        return PrintedToFile(printer);
    }
    const Result<int> job = SubmitPdfJob(printer.printerName(), pdf.value(), jobOptions(printer));
    if (!job.ok())
        return job.outcome();
    return SentToPrinter(printer.printerName(), job.value());
}

// The preview's own Print action, which Qt would run inside the preview with a print dialog
// of its own.
QAction *printActionOf(const QPrintPreviewDialog &preview) {
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == QLatin1String("Print"))
            return action;
    return nullptr;
}

// The document's pages, drawn once, shown on the preview's pages.
Outcome paintPages(QPrinter &target, const std::vector<QImage> &pages) {
    QPainter painter;
    if (!painter.begin(&target))
        return Outcome::Failed("the preview could not start its pages");
    const QRect whole = target.pageLayout().fullRectPixels(target.resolution());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !target.newPage())
            return Outcome::Failed("the preview could not start page " + std::to_string(i + 1));
        painter.drawImage(whole, pages[i]);
    }
    return painter.end() ? Outcome::Done()
                         : Outcome::Failed("the preview could not finish its pages");
}
} // namespace

Result<QString> PrintReportDocument(QWidget *parent, Dialogs &dialogs,
                                    const std::vector<ReportSection> &sections) {
    QPrinter printer(QPrinter::HighResolution);
    const QPageSize paper = LocalePaperSize();
    prepare(printer, paper);
    if (!AskHowToPrint(printer, LayOutReportDocument(paper, sections).pageCount, parent, dialogs))
        return QString();
    return printWith(printer, sections);
}

Result<QString> PreviewReportDocument(QWidget *parent, Dialogs &dialogs,
                                      const std::vector<ReportSection> &sections) {
    const QPageSize paper = LocalePaperSize();
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, paper);
    QPrintPreviewDialog preview(&printer, parent);
    const std::vector<QImage> pages = ReportDocumentImages(sections, paper, PreviewDpi);
    Outcome painted = Outcome::Done();
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { painted = paintPages(*target, pages); });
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
