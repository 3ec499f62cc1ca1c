#pragma once

#include "clinical_report.h"
#include "outcome.h"

#include <vector>

class QWidget;

namespace zalk {

// Asks with the platform's print dialog where and how to print (printer, copies, pages, print
// to file), then prints the clinical report document. False when the user cancels; fails, saying
// why, when the printer cannot take the job.
Result<bool> PrintReportDocument(QWidget *parent, const std::vector<ReportSection> &sections,
                                 const CaseDetails &details);

// Shows the platform's print preview of the document, from which it can also be printed; a job
// printed from it is checked as PrintReportDocument checks its own.
Outcome PreviewReportDocument(QWidget *parent, const std::vector<ReportSection> &sections,
                              const CaseDetails &details);

} // namespace zalk
