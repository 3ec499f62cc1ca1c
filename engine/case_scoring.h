#pragma once

#include "results_report.h"
#include "scale_scores.h"
#include "worksheet_entries.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zalk {

// What one set of typed entries comes to: why it was refused, or what it scored.
template <class Scored> struct CaseOutcome {
    std::optional<Rejection> rejection; // the first refused field's message, with its number
    Scored scored{};                    // when accepted
    bool accepted() const { return !rejection.has_value(); }
};

// Checks the fields in use as Compute does and hands the accepted values (values[k - 1] of
// field k) to `score`. Every caller goes this way, so a check is added in one place; only how
// an accepted case is scored differs (the batch scorer keeps the figures of values it has met).
template <class Score>
auto ScoreCheckedEntries(const FieldEntries &fields, int inputCount, Score &&score)
    -> CaseOutcome<decltype(score(std::declval<const EntryValues &>()))> {
    EntryCheck check = CheckWorksheetEntries(fields, inputCount);
    if (!check.accepted())
        return {std::move(check.rejection), {}};
    return {std::nullopt, score(check.values)};
}

// A scored case: the values read, every figure, and the integration's remarks ("Too many
// steps"), which leave the figures standing.
struct ScoredEntries {
    EntryValues values{};
    ScaleScores scores;
    std::vector<std::string> warnings;
};

// The entries checked and, when accepted, scored.
CaseOutcome<ScoredEntries> ScoreEntries(const FieldEntries &fields, int inputCount);

// A scored case with its report: the lines (the separator line first when the results it
// follows already hold a line), the decimal separator of their numbers, and the grid cells the
// report read that are not numbers (the report prints what their scan read; the caller tells
// the user).
struct ScoredCase {
    ScoredEntries entries;
    std::vector<std::string> reportLines;
    std::string decimalSeparator;
    std::vector<Rejection> cellRejections;
};

// The report of scored entries as `worksheet` shows them: every edition's one way from a scored
// case to its report.
ScoredCase ReportScoredCase(ScoredEntries entries, const ReportWorksheet &worksheet,
                            bool resultsHaveLines, const std::string &decimalSeparator);

// This program's road from the typed sums to the report. `resultsHaveLines` puts the
// separator line first; report numbers use `decimalSeparator`.
CaseOutcome<ScoredCase> ScoreProgramCase(const std::string &retrospective,
                                         const std::string &prospective,
                                         const std::vector<std::string> &notes,
                                         bool resultsHaveLines,
                                         const std::string &decimalSeparator);

} // namespace zalk
