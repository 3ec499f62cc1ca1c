/*
 * Joins the stored reports with the owned text as it stands at the moment of the call, whole or
 * selected; details for an index beyond the stored reports are ignored.
 */
#include "report_sections.h"

#include "report_text_edit.h"

namespace zalk {

void ReportSections::setDetails(std::size_t report, const CaseDetails &details) {
    if (report < computed_.size())
        computed_[report].details = details;
}

std::vector<ReportSection> ReportSections::current() const {
    return DocumentSections(computed_, text_->ownedText());
}

std::vector<ReportSection> ReportSections::selected() const {
    return DocumentSections(computed_, text_->selectedOwnedText());
}

} // namespace zalk
