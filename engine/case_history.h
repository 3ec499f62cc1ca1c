#pragma once

#include "clinical_report.h"
#include "scale_scores.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zalk {

// One state of a kept visit's changeable part: the first is what was kept at the Compute, each
// later one a change made after keeping, with when, by whom and why.
struct VisitRevision {
    int number = 1;
    std::string madeAt;  // local time with its offset: "2026-12-16 10:05:42 +01:00"
    std::string reason;  // empty for the first, which needs none
    std::string account; // the operating-system account that made it (the examiner is in details)
    CaseDetails details;
    std::vector<std::string> notes;
    std::vector<std::string> reportLines; // the report's text
};

// A Compute kept in the case register: what was scored never changes; its details, notes and
// text change only by new revisions.
struct CaseVisit {
    std::int64_t id = 0;
    std::string retrospective; // the entries as typed
    std::string prospective;
    ScaleScores scores;
    std::string programVersion;
    std::string scoredAt;
    std::vector<VisitRevision> revisions; // oldest first; one at least
    const VisitRevision &current() const { return revisions.back(); }
};

// The date a visit stands at in a history: its assessment date, or the day it was scored.
std::string VisitDate(const CaseVisit &visit);

// A visit's age at assessment in whole years, empty without both dates.
std::string VisitAge(const CaseVisit &visit);

// "43 (38 to 51)": a T score with its 95% limits, as the reports write them.
std::string TWithLimits(const ScaleResult &scale);

// Visits in the order of their dates (then of their scoring).
void SortVisits(std::vector<CaseVisit> &visits);

// The 95% limit for the difference between two T scores of a scale whose reliability is
// `reliability`: 1.96 x 10 x sqrt(2 x (1 - reliability)).
double ChangeLimit(double reliability);

// One scale's change from one visit to the next, as the comparison shows it.
struct ScaleChange {
    double change = 0; // later T minus earlier T
    double limit = 0;
    bool flagged = false; // the change is larger than the limit
};

// The change in each scale (Retrospective, Prospective, Total) between two visits.
std::array<ScaleChange, 3> CompareVisits(const ScaleScores &earlier, const ScaleScores &later);

// The text of the case document after its visits: the comparison over the visits, how a
// change is flagged (with its formula), and the signature block (examiner, date, signature
// line, Final or Amended with the revisions listed).
std::vector<std::string> CaseComparisonLines(const std::vector<CaseVisit> &visits);

// What the case document's pages add to the norms in their footer.
std::string ChangeProvenance();

// The case document: a section per visit (as it now reads, its chart from the figures kept),
// then the comparison and signature block in a section of its own.
std::vector<ReportSection> CaseDocumentSections(const std::vector<CaseVisit> &visits);

// The columns of a case's history as a table, the batch scorer's names for the entries and
// figures included.
const std::vector<std::string> &CaseHistoryColumns();

// The version of the JSON history's form, carried in it as "schema_version".
inline constexpr int CaseHistoryJsonVersion = 2;

// A case's history as CSV (one row per revision of each visit, its latest marked by
// current_revision 1; header first, LF line ends) and as JSON (an object with the schema
// version, the case and its visits as they now read, each with every revision).
std::string CaseHistoryCsv(const std::vector<CaseVisit> &visits);
std::string CaseHistoryJson(const std::string &caseId, const std::vector<CaseVisit> &visits);

// A case's history for a terminal: one line per visit (date, age, the three T scores with their
// limits) under a heading.
std::string CaseHistoryText(const std::string &caseId, const std::vector<CaseVisit> &visits);

} // namespace zalk
