// Printing the results: the report text (all or the selected part) at once on the default
// printer, and the clinical document as a PDF, in a preview or through the print dialog.
#include "template_results.h"

#include "dialogs.h"
#include "error_handler.h"
#include "platform_error.h"
#include "file_dialogs.h"
#include "printer_text_device.h"
#include "report_document.h"
#include "report_printing.h"
#include "safe_file.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace zalk {

namespace {
constexpr int PrintPointSize = 8;

// The device's line ends: CR ends a piece of text, LF starts the next line.
QString withDeviceLineEnds(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text + QStringLiteral("\r\n");
}
} // namespace

void TfrmTemplateResults::mnuPrintClick() { printText(memoResults->toPlainText()); }

void TfrmTemplateResults::mnuPrintSelectionClick() {
    const QTextCursor cursor = memoResults->textCursor();
    if (!cursor.hasSelection()) {
        dialogs_.warning("You have not selected any text.");
        return;
    }
    printText(cursor.selectedText());
}

void TfrmTemplateResults::printText(const QString &text) {
    QFont font = memoResults->font();
    font.setPointSize(PrintPointSize);
    // The screen's hinting is tuned to screen pixels; paper keeps the font's own widths.
    font.setHintingPreference(QFont::PreferDefaultHinting);
    RunCommand(dialogs_, [&] { PrintPlainText(withDeviceLineEnds(text), font); });
}

bool TfrmTemplateResults::haveDocument() {
    if (!sections_.empty())
        return true;
    dialogs_.warning("There are no results to put in a document.");
    return false;
}

void TfrmTemplateResults::mnuExportPdfClick() {
    if (!haveDocument())
        return;
    const QString proposed = lastPdfPath_.isEmpty() ? QStringLiteral("results.pdf") : lastPdfPath_;
    const QString path = CurrentSaveFileDialog().askSaveFileName(this, proposed, QStringLiteral("*.pdf"));
    if (path.isEmpty())
        return;
    lastPdfPath_ = path;
    RunCommand(dialogs_, [&] {
        const QByteArray pdf = ReportDocumentPdf(sections_);
        if (pdf.isEmpty())
            throw PlatformError("The document for " + path.toStdString() + " could not be made.");
        WriteFileSafely(path, pdf);
    });
}

void TfrmTemplateResults::mnuPrintPreviewClick() {
    if (haveDocument())
        RunCommand(dialogs_, [&] { PreviewReportDocument(this, sections_); });
}

void TfrmTemplateResults::mnuPrintDocumentClick() {
    if (haveDocument())
        RunCommand(dialogs_, [&] { PrintReportDocument(this, sections_); });
}

} // namespace zalk
