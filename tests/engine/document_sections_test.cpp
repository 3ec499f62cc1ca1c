#include "document_sections.h"
#include "line_alignment.h"
#include "results_report.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

using Lines = std::vector<std::string>;
const std::string Separator(ReportSeparator);

ReportSection report(const std::string &name) {
    ReportSection section;
    section.lines = {"", "TITLE", " Notes: " + name, "", " T = " + name};
    section.details.caseId = "CASE-" + name;
    return section;
}

const std::vector<ReportSection> Computed = {report("A"), report("B"), report("C")};

// The window's text as the program wrote it: the reports with separators between them.
Lines shownAsScored() {
    Lines lines;
    for (std::size_t k = 0; k < Computed.size(); ++k) {
        if (k > 0)
            lines.push_back(Separator);
        lines.insert(lines.end(), Computed[k].lines.begin(), Computed[k].lines.end());
    }
    return lines;
}

struct Seen {
    std::vector<std::string> cases; // each section's case ("" for text before any report)
    std::vector<bool> edited;
    Lines text; // every section's lines, in order
};

Seen sectionsOf(const Lines &shown) {
    Seen seen;
    for (const ReportSection &section : DocumentSections(Computed, shown)) {
        seen.cases.push_back(section.hasChart ? section.details.caseId : "");
        seen.edited.push_back(section.edited);
        seen.text.insert(seen.text.end(), section.lines.begin(), section.lines.end());
    }
    return seen;
}

Lines withoutSeparators(Lines lines) {
    lines.erase(std::remove(lines.begin(), lines.end(), Separator), lines.end());
    return lines;
}

TEST(DocumentSections, AsScoredEveryReportIsASectionOfItsOwn) {
    const Seen seen = sectionsOf(shownAsScored());
    EXPECT_EQ(seen.cases, (std::vector<std::string>{"CASE-A", "CASE-B", "CASE-C"}));
    EXPECT_EQ(seen.edited, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(seen.text, withoutSeparators(shownAsScored()));
}

// C deleted with its separator, a line typed at the end: it follows B, and C does not come back.
TEST(DocumentSections, ADeletedReportNeverComesBack) {
    Lines shown = shownAsScored();
    shown.resize(shown.size() - Computed[2].lines.size() - 1);
    shown.push_back("Reviewed and signed: Dr X");
    const Seen seen = sectionsOf(shown);
    EXPECT_EQ(seen.cases, (std::vector<std::string>{"CASE-A", "CASE-B"}));
    EXPECT_EQ(seen.edited, (std::vector<bool>{false, true}));
    EXPECT_EQ(seen.text.back(), "Reviewed and signed: Dr X");
}

// Everything selected and typed over: one section of that text, with no report's chart.
TEST(DocumentSections, TextTypedOverEverythingIsNoReport) {
    const Seen seen = sectionsOf({"Cancelled - wrong patient"});
    EXPECT_EQ(seen.cases, (std::vector<std::string>{""}));
    EXPECT_EQ(seen.text, (Lines{"Cancelled - wrong patient"}));
}

TEST(DocumentSections, TypedLinesStayInTheSectionOfTheTextTheyFollow) {
    Lines shown = shownAsScored();
    // Below C's separator, before C's own first line; and above the first report.
    const auto separatorC = std::find(shown.rbegin(), shown.rend(), Separator).base();
    shown.insert(separatorC, "Second visit, six months later:");
    shown.insert(shown.begin(), "Clinic copy");
    const Seen seen = sectionsOf(shown);
    EXPECT_EQ(seen.cases, (std::vector<std::string>{"", "CASE-A", "CASE-B", "CASE-C"}));
    EXPECT_EQ(seen.edited, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(seen.text, withoutSeparators(shown)) << "every line the window shows, in order";
}

// A report of which only blank lines stand has no chart; its blank lines follow the report
// before it.
TEST(DocumentSections, OnlyBlankLinesLeftAreNoReport) {
    Lines shown = shownAsScored();
    shown.erase(shown.end() - 4, shown.end() - 2); // C's title and notes
    shown.pop_back();                              // C's figures
    const Seen seen = sectionsOf(shown);
    EXPECT_EQ(seen.cases, (std::vector<std::string>{"CASE-A", "CASE-B"}));
    EXPECT_EQ(seen.text, withoutSeparators(shown));
}

TEST(LineAlignment, MatchesUnchangedLinesInOrder) {
    EXPECT_EQ(MatchUnchangedLines({"a", "b", "c", "d"}, {"a", "x", "c", "d", "y"}),
              (std::vector<int>{0, -1, 2, 3, -1}));
    // Two lines that changed places: only one of them can be taken as left as it was.
    const std::vector<int> swapped = MatchUnchangedLines({"a", "b"}, {"b", "a"});
    EXPECT_EQ(std::count(swapped.begin(), swapped.end(), -1), 1);
    EXPECT_EQ(MatchUnchangedLines({}, {"new"}), (std::vector<int>{-1}));
    EXPECT_EQ(MatchUnchangedLines({"gone"}, {}), (std::vector<int>{}));
}

} // namespace
