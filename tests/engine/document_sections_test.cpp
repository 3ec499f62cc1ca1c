#include "document_sections.h"
#include "results_report.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

using Lines = std::vector<std::string>;
const std::string Separator(ReportSeparator);

// Reports whose wording is alike, as real reports are: only the notes line tells them apart,
// and X and Y are word for word the same.
ReportSection report(const std::string &name, const std::string &notes) {
    ReportSection section;
    section.lines = {"", "TITLE", notes, "", " T = 43"};
    section.details.caseId = "CASE-" + name;
    return section;
}
const std::vector<ReportSection> Computed = {report("A", " Notes: A"), report("B", " Notes: B"),
                                             report("C", " Notes: C"), report("X", ""),
                                             report("Y", "")};

// Report k's text, and the separator the program puts before a report.
OwnedRun text(int k) {
    return {k, ComputedText(Computed[static_cast<std::size_t>(k)])};
}
OwnedRun separator() {
    return {SeparatorText, "\n" + Separator + "\n"};
}

struct Seen {
    std::vector<std::string> cases; // each section's case ("-" for text of no report)
    std::vector<bool> edited;
    std::vector<Lines> lines;
};

Seen sectionsOf(const OwnedText &window) {
    Seen seen;
    for (const ReportSection &section : DocumentSections(Computed, window)) {
        seen.cases.push_back(section.hasChart ? section.details.caseId : "-");
        seen.edited.push_back(section.edited);
        seen.lines.push_back(section.lines);
    }
    return seen;
}

TEST(DocumentSections, AsComputedEachReportIsASectionAndSavesAsTheWindowShowsIt) {
    const OwnedText window = {text(0), separator(), text(1), separator(), text(2)};
    const Seen seen = sectionsOf(window);
    EXPECT_EQ(seen.cases, (Lines{"CASE-A", "CASE-B", "CASE-C"}));
    EXPECT_EQ(seen.edited, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(seen.lines[1], Computed[1].lines);
    std::string shown;
    for (const OwnedRun &run : window)
        shown += run.text;
    EXPECT_EQ(SavedReportText(DocumentSections(Computed, window)), shown);
}

// Whatever the wording, a report's text is its own: deleting one report never puts its text or
// its case under another's, even where the reports are word for word the same.
TEST(DocumentSections, ADeletedReportNeverLendsItsCaseToTheTextLeft) {
    struct Case {
        const char *what;
        OwnedText window;
        Lines cases;
        std::vector<bool> edited;
    };
    const Case cases[] = {
        {"B deleted with its separator",
         {text(0), separator(), text(2)},
         {"CASE-A", "CASE-C"},
         {false, false}},
        {"X deleted, Y the same words", {text(4)}, {"CASE-Y"}, {false}},
        {"A moved below C",
         {text(1), separator(), text(2), separator(), text(0)},
         {"CASE-B", "CASE-C", "CASE-A"},
         {false, false, false}},
        {"C's lines deleted, its last blank line left",
         {text(0), separator(), text(1), separator(), {2, "\n"}},
         {"CASE-A", "CASE-B"},
         {false, false}},
        {"the last report deleted from its separator on",
         {text(0), {SeparatorText, "\n"}},
         {"CASE-A"},
         {false}},
    };
    for (const Case &c : cases) {
        const Seen seen = sectionsOf(c.window);
        EXPECT_EQ(seen.cases, c.cases) << c.what;
        EXPECT_EQ(seen.edited, c.edited) << c.what;
    }
}

TEST(DocumentSections, TypedTextIsItsOwnersAndTextOfNoReportNamesNoCase) {
    // Signed below A; a separator line pasted from elsewhere is text, not a separator.
    const Seen signed_ =
        sectionsOf({text(0), {0, "\nSigned"}, separator(), {1, Separator + "\n"}, text(1)});
    EXPECT_EQ(signed_.cases, (Lines{"CASE-A", "CASE-B"}));
    EXPECT_EQ(signed_.edited, (std::vector<bool>{true, true}));
    EXPECT_EQ(signed_.lines[0].back(), "Signed");
    EXPECT_EQ(signed_.lines[1].front(), Separator);

    // Everything typed over: a section of no report, however the text reads.
    const Seen cancelled = sectionsOf({{NoReportText, "Cancelled - wrong patient\n"}, text(1)});
    EXPECT_EQ(cancelled.cases, (Lines{"-", "CASE-B"}));
    EXPECT_EQ(cancelled.lines[0], (Lines{"Cancelled - wrong patient"}));

    // A report that owns only blanks is none; blank lines alone make no section.
    EXPECT_EQ(sectionsOf({{2, "\n  \n"}, {NoReportText, "\n"}}).cases, Lines{});
}

// A line holding two reports' text (the separator between them deleted) is split between them.
TEST(DocumentSections, ALineOfTwoReportsIsSplitBetweenThem) {
    OwnedRun endOfA = text(0);
    OwnedRun startOfB = text(1);
    startOfB.text.erase(0, 1); // B's first line end, so that A's last line runs into B's title
    const Seen seen = sectionsOf({endOfA, {SeparatorText, Separator}, startOfB});
    EXPECT_EQ(seen.cases, (Lines{"CASE-A", "CASE-B"}));
    EXPECT_EQ(seen.lines[0].back(), " T = 43");
    EXPECT_EQ(seen.lines[1].front(), "TITLE");
    EXPECT_EQ(seen.edited, (std::vector<bool>{false, true}));
}

} // namespace
