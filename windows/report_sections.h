#pragma once

#include "clinical_report.h"
#include "document_sections.h"

#include <vector>

namespace zalk {

class ReportTextEdit;

// The reports of the results window as they were scored, and the clinical document's sections
// for the window's text as it now stands (see DocumentSections): each character's report is
// the one the window marked it with, through edits, deletions, undo and redo.
class ReportSections {
  public:
    explicit ReportSections(const ReportTextEdit *text) : text_(text) {}

    // A report the window has just appended to its text.
    void add(ReportSection scored) { computed_.push_back(std::move(scored)); }
    void clear() { computed_.clear(); }
    // Every report computed since the last clear, in order, with its case details.
    const std::vector<ReportSection> &computed() const { return computed_; }
    void setDetails(std::size_t report, const CaseDetails &details);
    // The document's sections now, and those of the text selected.
    std::vector<ReportSection> current() const;
    std::vector<ReportSection> selected() const;

  private:
    const ReportTextEdit *text_;
    std::vector<ReportSection> computed_;
};

} // namespace zalk
