/*
 * Carries typed entries through checking and scoring to a finished report. ScoreProgramCase joins
 * the two steps: ScoreEntries checks and scores, and ReportScoredCase runs only for accepted
 * entries.
 */
#include "case_scoring.h"

namespace zalk {

CaseOutcome<ScoredEntries> ScoreEntries(const FieldEntries &fields, int inputCount) {
    return ScoreCheckedEntries(fields, inputCount, [](const EntryValues &values) {
        ScoredEntries scored{values, {}, {}};
        // Fields 1 and 2 are the retrospective and prospective sums. Remarks from the scoring are
        // collected as warnings and do not refuse the case.
        scored.scores = ComputeScaleScores(values[0], values[1], [&](const std::string &text) {
            scored.warnings.push_back(text);
        });
        return scored;
    });
}

ScoredCase ReportScoredCase(ScoredEntries entries, const ReportWorksheet &worksheet,
                            bool resultsHaveLines, const std::string &decimalSeparator) {
    // The report must be built before `entries` is moved into the result, since it reads the
    // scores. Unreadable grid cells are passed on beside the report, not treated as a refusal.
    ResultsReport report =
        BuildResultsReport(worksheet, entries.scores, resultsHaveLines, decimalSeparator);
    return {std::move(entries), std::move(report.lines), decimalSeparator,
            std::move(report.cellRejections)};
}

CaseOutcome<ScoredCase> ScoreProgramCase(const std::string &retrospective,
                                         const std::string &prospective,
                                         const std::vector<std::string> &notes,
                                         bool resultsHaveLines,
                                         const std::string &decimalSeparator) {
    CaseOutcome<ScoredEntries> outcome = ScoreEntries(
        ProgramFieldEntries(retrospective, prospective), ProgramWorksheetSettings.InputCount);
    if (!outcome.accepted())
        return {std::move(outcome.rejection), {}};
    return {std::nullopt,
            ReportScoredCase(std::move(outcome.scored),
                             ProgramReportWorksheet(notes, retrospective, prospective),
                             resultsHaveLines, decimalSeparator)};
}

} // namespace zalk
