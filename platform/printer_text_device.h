#pragma once

#include <QFont>
#include <QString>

namespace zalk {

// Prints plain text in one font as the printer text device lays it out, on the default
// printer at once, without a dialog, as a job named PrintJobName(). Throws PlatformError when the
// print service or the default printer cannot take the job or the printer fails; a document
// that failed is never reported as printed.
void PrintPlainText(const QString &text, const QFont &font);

// Sends what PrintPlainText prints to a PDF file instead of the printer; an empty path
// restores the default printer.
void SetPrintToPdf(const QString &pdfPath);

} // namespace zalk
