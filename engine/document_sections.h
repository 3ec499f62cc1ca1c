#pragma once

#include "clinical_report.h"

#include <string>
#include <vector>

namespace zalk {

// Whose a piece of the results window's text is: a report's place among the reports computed
// (0, 1, ...), or one of these.
inline constexpr int SeparatorText = -2; // the program's line between two reports
inline constexpr int NoReportText = -1;  // text of no report: typed into an emptied window

// A run of the window's text with one owner, in UTF-8; '\n' ends a line. Line ends are owned
// too: a report's own text is its lines joined by line ends, and the separator the program puts
// before a report is the line end before it, the separator line and the line end after it.
struct OwnedRun {
    int owner = NoReportText;
    std::string text;
    bool operator==(const OwnedRun &) const = default;
};
using OwnedText = std::vector<OwnedRun>;

// A report's text as it was computed: its lines joined by line ends.
std::string ComputedText(const ReportSection &report);

// The clinical document's sections for the window's text as it now stands. `computed` holds
// every report as it was scored, in order. Nothing is inferred from wording:
// - Separator text is the window's, never the document's; a line of nothing else is left out.
// - A report has sections while it owns text other than blanks and line ends; its text goes in
//   its sections, each a run of its text in the window's order, with its case, its chart and
//   its figures. A line holding text of two owners is split between them.
// - An empty line is its line end's owner's (the last line's, the line end's before it).
// - Text of no report, and the text of a report that owns only blanks, is a section with no
//   case and no chart; one of blank lines only is left out.
// - A section is marked edited when its report's own text, all of it in the window's order, is
//   not the text computed.
std::vector<ReportSection> DocumentSections(const std::vector<ReportSection> &computed,
                                            const OwnedText &text);

// The text a save or a print of the window gives: each section's lines, with the program's
// separator line between two sections and nothing of the window's own separators.
std::string SavedReportText(const std::vector<ReportSection> &sections);

} // namespace zalk
