#include "printer_text_device.h"

#include "platform_error.h"
#include "print_layout.h"
#include "print_service.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace zalk {

namespace {
QString pdfTarget;

std::unique_ptr<QPrinter> openPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(PrintJobName());
    if (!pdfTarget.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfTarget);
        return printer;
    }
    printer->setPrinterName(ReadyDefaultPrinter());
    return printer;
}

bool printsToPrinter(const QPrinter &printer) { return printer.outputFormat() == QPrinter::NativeFormat; }

QString printerName(const QPrinter &printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                         : printer.printerName();
}

[[noreturn]] void printerFailed(const QPrinter &printer, const char *what) {
    throw PlatformError(QStringLiteral("Printing on %1 failed: %2.")
                            .arg(printerName(printer), QString::fromLatin1(what))
                            .toStdString());
}

PrintMetrics metricsFor(const QFontMetrics &font, const QFontMetricsF &exact, const QRect &page) {
    PrintMetrics metrics;
    metrics.pageWidth = page.width();
    metrics.pageHeight = page.height();
    metrics.characterHeight = font.height();
    metrics.averageCharacterWidth = font.averageCharWidth();
    metrics.textWidth = [exact](const std::string &text) {
        return exact.horizontalAdvance(QString::fromStdString(text));
    };
    return metrics;
}
} // namespace

void SetPrintToPdf(const QString &pdfPath) { pdfTarget = pdfPath; }

void PrintPlainText(const QString &text, const QFont &font) {
    std::unique_ptr<QPrinter> printer = openPrinter();
    QPainter painter;
    if (!painter.begin(printer.get()))
        printerFailed(*printer, "the printer could not start the document");
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics fontMetrics(painter.font(), printer.get());
    const QFontMetricsF exactMetrics(painter.font(), printer.get());
    const QRect page(QPoint(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
    const PrintLayout layout = LayoutPrintedText(text.toStdString(), metricsFor(fontMetrics, exactMetrics, page));

    int currentPage = 0;
    for (const PrintedPiece &piece : layout.pieces) {
        for (; currentPage < piece.page; ++currentPage)
            if (!printer->newPage())
                printerFailed(*printer, "a new page could not be started");
        painter.drawText(piece.x, piece.y + fontMetrics.ascent(), QString::fromStdString(piece.text));
    }
    for (; currentPage < layout.pageCount - 1; ++currentPage)
        if (!printer->newPage())
            printerFailed(*printer, "a new page could not be started");
    if (!painter.end())
        printerFailed(*printer, "the document could not be finished");
    if (printsToPrinter(*printer))
        CheckJobAccepted(printer->printerName());
}

} // namespace zalk
