#include "case_scoring.h"

namespace zalk {

CaseOutcome<ScoredEntries> ScoreEntries(const FieldEntries &fields, int inputCount) {
    return ScoreCheckedEntries(fields, inputCount, [](const EntryValues &values) {
        ScoredEntries scored{values, {}, {}};
        scored.scores = ComputeScaleScores(values[0], values[1], [&](const std::string &text) {
            scored.warnings.push_back(text);
        });
        return scored;
    });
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
    const ReportWorksheet worksheet = ProgramReportWorksheet(notes, retrospective, prospective);
    std::vector<std::string> lines =
        BuildResultsReport(worksheet, outcome.scored.scores, resultsHaveLines, decimalSeparator)
            .lines;
    return {std::nullopt, {std::move(outcome.scored), std::move(lines)}};
}

} // namespace zalk
