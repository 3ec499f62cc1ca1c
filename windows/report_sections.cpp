#include "report_sections.h"

#include "document_sections.h"

#include <QTextDocument>

namespace zalk {

void ReportSections::setDetails(std::size_t report, const CaseDetails &details) {
    if (report < computed_.size())
        computed_[report].details = details;
}

std::vector<ReportSection> ReportSections::current() const {
    std::vector<std::string> shown;
    for (const QString &line : document_->toPlainText().split(QLatin1Char('\n')))
        shown.push_back(line.toStdString());
    return DocumentSections(computed_, shown);
}

} // namespace zalk
