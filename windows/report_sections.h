#pragma once

#include "clinical_report.h"

#include <QTextCursor>

#include <vector>

class QTextDocument;

namespace zalk {

// The reports of the results window's text, each followed as the user edits that text, so that
// the clinical document holds each report as it now stands: a report deleted by hand is left
// out, and one whose text was changed is marked as edited (its chart keeps the computed figures).
class ReportSections {
  public:
    explicit ReportSections(QTextDocument *document);

    // Call before the program appends text at the end of the document: the last report's end
    // stays where it is instead of taking in what is appended.
    void holdEnds();
    // The report that now spans the characters from `start` to `end` of the document.
    void add(int start, int end, ReportSection scored);
    void clear();
    // Every report still in the text, its lines as they now stand.
    std::vector<ReportSection> current() const;

  private:
    struct Tracked {
        QTextCursor start;
        QTextCursor end;
        ReportSection scored;
    };
    QTextDocument *document_;
    std::vector<Tracked> reports_;
};

} // namespace zalk
