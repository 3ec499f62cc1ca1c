#pragma once

#include "clinical_report.h"

#include <string>
#include <vector>

namespace zalk {

// The clinical document's sections for the results window's text as it now stands. `computed`
// holds every report as it was scored, in order (its own lines, without the separator line the
// window puts between reports); `shown` holds the window's lines now.
// - Every shown line is in the document, in its order, except the window's separator lines.
// - A line left as it was scored belongs to its report; a typed or changed line belongs to the
//   section of the report whose text it follows; before any report's text, to a section of its
//   own, with no chart and no case.
// - A report has a section (and a chart) only while some of its text, blank lines aside, still
//   stands; a section whose lines are not those scored is marked edited.
// Whatever was edited, undone or redone, the document is always the window's text.
std::vector<ReportSection> DocumentSections(const std::vector<ReportSection> &computed,
                                            const std::vector<std::string> &shown);

} // namespace zalk
