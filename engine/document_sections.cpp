#include "document_sections.h"

#include "line_alignment.h"
#include "results_report.h"

#include <algorithm>
#include <optional>

namespace zalk {

namespace {
constexpr int Separator = -1;

bool isBlank(const std::string &line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

// The window's text as it was scored, and whose each line is.
struct ScoredText {
    std::vector<std::string> lines;
    std::vector<int> owners; // the report's index, or Separator
};

ScoredText scoredText(const std::vector<ReportSection> &computed) {
    ScoredText text;
    for (std::size_t k = 0; k < computed.size(); ++k) {
        if (k > 0) {
            text.lines.emplace_back(ReportSeparator);
            text.owners.push_back(Separator);
        }
        for (const std::string &line : computed[k].lines) {
            text.lines.push_back(line);
            text.owners.push_back(static_cast<int>(k));
        }
    }
    return text;
}

// Reports with at least one line of text, blank lines aside, still standing.
std::vector<bool> standingReports(const ScoredText &text, const std::vector<int> &match,
                                  std::size_t reports) {
    std::vector<bool> standing(reports, false);
    for (const int scoredLine : match)
        if (scoredLine >= 0 && text.owners[static_cast<std::size_t>(scoredLine)] != Separator &&
            !isBlank(text.lines[static_cast<std::size_t>(scoredLine)]))
            standing[static_cast<std::size_t>(text.owners[static_cast<std::size_t>(scoredLine)])] =
                true;
    return standing;
}

ReportSection looseText() {
    ReportSection section;
    section.hasChart = false;
    return section;
}
} // namespace

std::vector<ReportSection> DocumentSections(const std::vector<ReportSection> &computed,
                                            const std::vector<std::string> &shown) {
    const ScoredText text = scoredText(computed);
    const std::vector<int> match = MatchUnchangedLines(text.lines, shown);
    const std::vector<bool> standing = standingReports(text, match, computed.size());
    std::vector<ReportSection> sections;
    std::vector<int> reportOf; // each section's report, or Separator for text before any report
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int owner =
            match[i] < 0 ? Separator - 1 : text.owners[static_cast<std::size_t>(match[i])];
        if (owner == Separator)
            continue; // the window's, not the document's
        const bool startsReport = owner >= 0 && standing[static_cast<std::size_t>(owner)] &&
                                  (reportOf.empty() || reportOf.back() != owner);
        if (startsReport) {
            sections.push_back(computed[static_cast<std::size_t>(owner)]);
            sections.back().lines.clear();
            reportOf.push_back(owner);
        } else if (sections.empty()) {
            sections.push_back(looseText());
            reportOf.push_back(Separator);
        }
        sections.back().lines.push_back(shown[i]);
    }
    for (std::size_t s = 0; s < sections.size(); ++s)
        if (reportOf[s] >= 0)
            sections[s].edited =
                sections[s].lines != computed[static_cast<std::size_t>(reportOf[s])].lines;
    // Text before the first report that is only blank lines says nothing.
    if (!sections.empty() && !sections.front().hasChart &&
        std::all_of(sections.front().lines.begin(), sections.front().lines.end(), isBlank))
        sections.erase(sections.begin());
    return sections;
}

} // namespace zalk
