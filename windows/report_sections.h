#pragma once

#include "clinical_report.h"

#include <vector>

class QTextDocument;

namespace zalk {

// The reports of the results window as they were scored, and the clinical document's sections
// for the window's text as it now stands (see DocumentSections): the document always holds what
// the window shows, through edits, deletions, undo and redo.
class ReportSections {
  public:
    explicit ReportSections(const QTextDocument *document) : document_(document) {}

    // A report the window has just appended to its text.
    void add(ReportSection scored) { computed_.push_back(std::move(scored)); }
    void clear() { computed_.clear(); }
    // Every report computed since the last clear, in order, with its case details.
    const std::vector<ReportSection> &computed() const { return computed_; }
    void setDetails(std::size_t report, const CaseDetails &details);
    // The document's sections now.
    std::vector<ReportSection> current() const;

  private:
    const QTextDocument *document_;
    std::vector<ReportSection> computed_;
};

} // namespace zalk
