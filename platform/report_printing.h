#pragma once

#include "clinical_report.h"
#include "outcome.h"

#include <QString>

#include <vector>

class QWidget;

namespace zalk {

class Dialogs;

// Asks with the platform's print dialog where and how to print (printer, copies, pages, print
// to file), then prints the clinical report document. Gives what the status line says of it
// ("Sent to P", "Printed to F") or nothing when the user cancels; fails, saying why, when the
// printer cannot take the job or the file cannot be written. A file is written as a save is,
// while the windows go on drawing themselves.
Result<QString> PrintReportDocument(QWidget *parent, Dialogs &dialogs,
                                    const std::vector<ReportSection> &sections);

// Shows the platform's print preview of the document; its Print button closes it and prints as
// PrintReportDocument does, with the same outcome.
Result<QString> PreviewReportDocument(QWidget *parent, Dialogs &dialogs,
                                      const std::vector<ReportSection> &sections);

} // namespace zalk
