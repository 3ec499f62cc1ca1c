/*
 * Prints plain text through a QPrinter, on the default printer or into a PDF file. The two print
 * methods only prepare the printer object and then share printPlainText, which measures the font
 * at the printer's resolution, has the layout cut the text into placed pieces and paints them page
 * by page. A failing step ends the run with an outcome that says why, in place of the destination
 * text.
 */
#include "printer_text_device.h"

#include "print_dialog.h"
#include "print_layout.h"
#include "print_service.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace zalk {

namespace {
std::unique_ptr<QPrinter> newPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(PrintJobName());
    return printer;
}

// False once the output format is set to PDF; such a run has no queue number to ask for.
bool printsToPrinter(const QPrinter &printer) {
    return printer.outputFormat() == QPrinter::NativeFormat;
}

Outcome printerFailed(const QPrinter &printer, const char *what) {
    return PrintingFailed(printer, QString::fromLatin1(what));
}

PrintMetrics metricsFor(const QFontMetrics &font, const QFontMetricsF &exact, const QRect &page) {
    PrintMetrics metrics;
    metrics.pageWidth = page.width();
    metrics.pageHeight = page.height();
    metrics.characterHeight = font.height();
    metrics.averageCharacterWidth = font.averageCharWidth();
    // The function keeps its own copy of the exact metrics, so it does not depend on the caller's
    // object staying alive.
    metrics.textWidth = [exact](const std::string &text) {
        return exact.horizontalAdvance(QString::fromStdString(text));
    };
    return metrics;
}

// Lays the text out on the printer's pages and prints it; says where it went.
Result<QString> printPlainText(QPrinter &printer, const QString &text, const QFont &font) {
    QPainter painter;
    if (!painter.begin(&printer))
        return printerFailed(printer, "the printer could not start the document");
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured against the printer, not the screen, so that sizes are in the pixels the painter
    // draws in.
    const QFontMetrics fontMetrics(painter.font(), &printer);
    const QFontMetricsF exactMetrics(painter.font(), &printer);
    const QRect page(QPoint(0, 0),
                     printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const PrintLayout layout =
        LayoutPrintedText(text.toStdString(), metricsFor(fontMetrics, exactMetrics, page));

    // Pages can only be added going forward, so the pieces must come in page order. A step from
    // page 0 to page 2 calls newPage twice and leaves page 1 blank.
    int currentPage = 0;
    for (const PrintedPiece &piece : layout.pieces) {
        for (; currentPage < piece.page; ++currentPage)
            if (!printer.newPage())
                return printerFailed(printer, "a new page could not be started");
        // drawText expects the baseline, while piece.y is the top of the line.
        painter.drawText(piece.x, piece.y + fontMetrics.ascent(),
                         QString::fromStdString(piece.text));
    }
    // Adds the pages after the last piece, so that blank pages at the end are printed too.
    for (; currentPage < layout.pageCount - 1; ++currentPage)
        if (!printer.newPage())
            return printerFailed(printer, "a new page could not be started");
    // The painter must end before the queue is asked, because ending it is what completes the job.
    if (!painter.end())
        return printerFailed(printer, "the document could not be finished");
    if (!printsToPrinter(printer))
        return PrintedToFile(printer);
    const Result<int> job = CheckJobAccepted(printer.printerName());
    if (!job.ok())
        return job.outcome();
    return SentToPrinter(printer.printerName(), job.value());
}
} // namespace

Result<QString> DefaultTextPrinter::print(const QString &text, const QFont &font) {
    const Result<QString> printerName = ReadyDefaultPrinter();
    if (!printerName.ok())
        return printerName.outcome();
    const std::unique_ptr<QPrinter> printer = newPrinter();
    printer->setPrinterName(printerName.value());
    return printPlainText(*printer, text, font);
}

Result<QString> PdfTextPrinter::print(const QString &text, const QFont &font) {
    const std::unique_ptr<QPrinter> printer = newPrinter();
    // Set explicitly, so that a path without a .pdf ending still gets a PDF.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path_);
    return printPlainText(*printer, text, font);
}

} // namespace zalk
