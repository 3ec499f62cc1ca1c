#pragma once

#include "outcome.h"

#include <QFont>
#include <QString>

#include <utility>

namespace zalk {

// Prints plain text in one font as the printer text device lays it out, as a job named
// PrintJobName(), and says where it went ("Sent to P."). Fails, saying why, when the print
// service or the printer cannot take the job or the printer fails; a document that failed is
// never reported as printed.
class TextPrinter {
  public:
    virtual ~TextPrinter() = default;
    virtual Result<QString> print(const QString &text, const QFont &font) = 0;
};

// On the default printer at once, without a dialog.
class DefaultTextPrinter : public TextPrinter {
  public:
    Result<QString> print(const QString &text, const QFont &font) override;
};

// What the default printer would get, into a PDF file instead.
class PdfTextPrinter : public TextPrinter {
  public:
    explicit PdfTextPrinter(QString path) : path_(std::move(path)) {}
    Result<QString> print(const QString &text, const QFont &font) override;

  private:
    QString path_;
};

} // namespace zalk
