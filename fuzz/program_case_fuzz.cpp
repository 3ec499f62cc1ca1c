// ScoreProgramCase, the road of every edition from two typed sums to the report, gives for any
// typed text what the entry checks, the scoring and the report give when called one by one; an
// accepted case has its sums in range, each T score inside its limits, probabilities that are
// probabilities, and report lines without line breaks.
#include "case_scoring.h"
#include "fuzz_check.h"
#include "worksheet_settings.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {
bool same(const zalk::ScaleResult &a, const zalk::ScaleResult &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const zalk::ScaleScores &a, const zalk::ScaleScores &b) {
    return same(a.Retrospective, b.Retrospective) && same(a.Prospective, b.Prospective) &&
           same(a.Total, b.Total) && a.DifferenceTwoTailed == b.DifferenceTwoTailed &&
           a.DifferenceOneTailed == b.DifferenceOneTailed &&
           a.AbnormalAbsolute == b.AbnormalAbsolute &&
           a.AbnormalDirectional == b.AbnormalDirectional;
}

bool inside(const zalk::ScaleResult &scale) {
    return scale.Lower <= scale.T && scale.T <= scale.Upper;
}

bool probability(double p) {
    return p >= 0 && p <= 1;
}

// The next piece of `text` up to a line feed, which it takes away.
std::string piece(std::string_view &text) {
    const std::size_t end = text.find('\n');
    const std::string found(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return found;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const bool resultsHaveLines = data[0] & 1;
    const std::string separator = data[0] & 2 ? "," : ".";
    std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::string retrospective = piece(text);
    const std::string prospective = piece(text);
    // The notes field gives its lines, each without a line break.
    std::vector<std::string> notes;
    while (!text.empty()) {
        std::string line = piece(text);
        std::erase(line, '\r');
        notes.push_back(line);
    }

    const auto outcome =
        zalk::ScoreProgramCase(retrospective, prospective, notes, resultsHaveLines, separator);
    const zalk::EntryCheck check =
        zalk::CheckWorksheetEntries(zalk::ProgramFieldEntries(retrospective, prospective),
                                    zalk::ProgramWorksheetSettings.InputCount);
    FUZZ_CHECK(outcome.accepted() == check.accepted());
    if (!check.accepted()) {
        FUZZ_CHECK(outcome.rejection->text == check.rejection->text);
        FUZZ_CHECK(outcome.rejection->field == check.rejection->field);
        return 0;
    }
    std::vector<std::string> warnings;
    const zalk::ScaleScores scores = zalk::ComputeScaleScores(
        check.values[0], check.values[1], [&](const std::string &w) { warnings.push_back(w); });
    const zalk::ScoredCase &scored = outcome.scored;
    FUZZ_CHECK(same(scored.entries.scores, scores));
    FUZZ_CHECK(scored.entries.warnings == warnings);
    FUZZ_CHECK(
        scored.reportLines ==
        zalk::BuildResultsReport(zalk::ProgramReportWorksheet(notes, retrospective, prospective),
                                 scores, resultsHaveLines, separator)
            .lines);

    for (const double sum : {check.values[0], check.values[1]})
        FUZZ_CHECK(sum > 7 && sum < 41);
    FUZZ_CHECK(inside(scores.Retrospective) && inside(scores.Prospective) && inside(scores.Total));
    FUZZ_CHECK(probability(scores.DifferenceTwoTailed) && probability(scores.DifferenceOneTailed) &&
               probability(scores.AbnormalAbsolute) && probability(scores.AbnormalDirectional));
    for (const std::string &line : scored.reportLines)
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    return 0;
}
