#pragma once

#include "scale_scores.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zalk {

// Who a filed document is about and who assessed: each optional, never written to disk by the
// program itself.
struct CaseDetails {
    std::string caseId;
    std::string informantName;
    std::string informantRelationship;
    std::string assessedOn; // YYYY-MM-DD
    std::string examiner;
    std::string dateOfBirth; // YYYY-MM-DD, of the person rated
    bool empty() const;
    bool operator==(const CaseDetails &) const = default;
};

// One Compute as the clinical report document shows it: when it was scored, the report's
// lines as the user now has them, the figures its chart is drawn from and the case it is of.
struct ReportSection {
    std::string scoredAt; // "2026-12-15 09:12 +01:00"
    std::vector<std::string> lines;
    ScaleScores scores;
    // The lines are no longer those scored: the chart (always the figures as computed) says so.
    bool edited = false;
    // The report's decimal separator, which the document's own figures use too.
    std::string decimalSeparator = ".";
    CaseDetails details;
    // False for text that stands before any report's: a section with no chart and no case.
    bool hasChart = true;
    // A line the footer's provenance adds for this section (the case document's rule for a
    // change between visits).
    std::string provenanceNote;
    // Which of the results window's reports the section's text is of (its place among the
    // reports computed); -1 for text of no report and in documents made elsewhere.
    int report = -1;
};

// The line beside a chart whose report text was changed after scoring.
inline constexpr std::string_view EditedReportNote =
    "The report's text was changed after scoring; the chart shows the figures as computed.";

// The line that opens a section of text that belongs to no report.
inline constexpr std::string_view LooseTextNote =
    "This text is not part of a scored report: it names no case and has no chart.";

// The case a whole document is of: its identifier and the details every report section in it
// shares; none when the sections are of different cases (or it holds no report).
CaseDetails DocumentCase(const std::vector<ReportSection> &sections);

// The different cases a document's reports are of, each once, in order ("CASE-A", "no case
// details"): more than one, and the document mixes people.
std::vector<std::string> CasesOf(const std::vector<ReportSection> &sections);

// The case as every page's header names it: "Case: …   Informant: name (relationship)" and
// "Assessed: …   Examiner: …", each part only when given; no lines without details.
std::vector<std::string> CaseHeaderLines(const CaseDetails &details);

// The document's metadata for a case.
struct DocumentMetadata {
    std::string title;    // the program's title, with " – <case identifier>" when there is one
    std::string subject;  // what the document is, and whose
    std::string author;   // the examiner
    std::string keywords; // comma-separated
};
DocumentMetadata MetadataFor(const CaseDetails &details);

// Whether `date` is a real calendar date written YYYY-MM-DD.
bool IsIsoDate(const std::string &date);

// Whole years from `born` to `on` (both YYYY-MM-DD); none when either is not a date or `on`
// comes before `born`. Born on 29 February, a year is full on 1 March in a common year.
std::optional<int> AgeInYears(const std::string &born, const std::string &on);

// What is wrong with a case's dates as given, today being `today` (YYYY-MM-DD), in a sentence:
// an assessment after today, or a birth after the assessment (or after today when no
// assessment date is given). Nothing when they can stand.
std::optional<std::string> CaseDatesProblem(const CaseDetails &details, const std::string &today);

// Ages above this are asked about before they are kept: more likely a mistyped year.
inline constexpr int MostLikelyAge = 120;

// The age the details give (at the assessment, or today without one) when it is above
// MostLikelyAge; nothing otherwise.
std::optional<int> UnlikelyAge(const CaseDetails &details, const std::string &today);

// The assessment date as the documents show it: "2026-03-01 (age 75)", with the age when the
// date of birth gives one.
std::string AssessedWithAge(const CaseDetails &details);

// The longest text a case detail takes, in characters.
inline constexpr std::size_t MaxCaseDetailLength = 80;

// What is wrong with a case detail as given (already trimmed), in words that follow its name
// ("is empty", "is longer than 80 characters", "holds a line break", "holds a control
// character"); nothing when it can stand in a document's header.
std::optional<std::string> CaseDetailProblem(const std::string &text);

// A case detail as typed: blanks at either end taken off.
std::string TrimmedDetail(const std::string &text);

// Where the continuation of a report line too long for the page stands, in characters from
// the left: under the notes' text for a notes line, at the line's own indent otherwise.
std::size_t ReportLineIndent(const std::string &line);

// A scale as the profile chart shows it: its T score and 95% limits.
struct ProfileScale {
    std::string name;
    double t = 0;
    double lower = 0;
    double upper = 0;
};
std::array<ProfileScale, 3> ProfileScales(const ScaleScores &scores);

// The chart's axis of T scores: 10 to 90, widened in steps of 10 to hold every limit and
// score; a labelled tick every 10.
struct ProfileAxis {
    int low = 10;
    int high = 90;
    std::vector<int> ticks;
};
ProfileAxis ProfileAxisFor(const ScaleScores &scores);

// The mean and the band of one standard deviation either side, marked on the chart.
inline constexpr int ProfileMean = 50;
inline constexpr int ProfileBandLow = 40;
inline constexpr int ProfileBandHigh = 60;

// The report's lines before its outputs (title, notes, inputs) and from " OUTPUTS:" on; the
// chart stands between them.
std::vector<std::string> LinesBeforeOutputs(const std::vector<std::string> &lines);
std::vector<std::string> LinesFromOutputs(const std::vector<std::string> &lines);

// "Page 2 of 3".
std::string PageLabel(int page, int pageCount);

// What a filed report needs to be traced and reproduced: the program and its version, and the
// identity of the norms and statistics behind every figure.
std::vector<std::string> ProvenanceLines(const std::string &decimalSeparator = ".");

} // namespace zalk
