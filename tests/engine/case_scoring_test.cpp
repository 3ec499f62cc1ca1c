/*
 * Checks the way from two typed entries to scores and report. ScoreProgramCase returns an outcome
 * that holds either the scored case or the rejection of one field. ScoreCheckedEntries does the
 * same checking but leaves the scoring to a function of the caller.
 */
#include "case_scoring.h"
#include "example_report.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

TEST(ScoreProgramCase, AcceptedEntriesGiveTheirValuesFiguresAndReport) {
    const CaseOutcome<ScoredCase> outcome = ScoreProgramCase("20", "30", {}, false, ".");
    ASSERT_TRUE(outcome.accepted());
    EXPECT_EQ(outcome.scored.entries.values[0], 20);
    EXPECT_EQ(outcome.scored.entries.values[1], 30);
    EXPECT_EQ(outcome.scored.entries.scores.Retrospective.T, 43);
    EXPECT_TRUE(outcome.scored.entries.warnings.empty());
    EXPECT_EQ(outcome.scored.reportLines, ExampleReport20And30());
}

TEST(ScoreProgramCase, TheFirstRefusedFieldStopsTheRoadBeforeAnyScoring) {
    struct Case {
        const char *retrospective;
        const char *prospective;
        int field;
        const char *messageEnd;
    };
    // In the second case both entries are bad and field 1 is reported, so checking goes in field
    // order. The blank after "respectively" belongs to the message.
    for (const Case c :
         {Case{"20", "q", 2, "Enter numeric data only."},
          Case{"", "q", 1, "entered in this field."}, Case{"41", "30", 1, "respectively "}}) {
        const CaseOutcome<ScoredCase> outcome =
            ScoreProgramCase(c.retrospective, c.prospective, {}, false, ".");
        ASSERT_FALSE(outcome.accepted()) << c.retrospective << " " << c.prospective;
        EXPECT_EQ(outcome.rejection->field, c.field);
        EXPECT_TRUE(outcome.rejection->text.ends_with(c.messageEnd)) << outcome.rejection->text;
        EXPECT_TRUE(outcome.scored.reportLines.empty());
    }
}

TEST(ScoreCheckedEntries, ScoresOnlyAnAcceptedSetWithTheCallersScoring) {
    int scored = 0;
    // Counting the calls shows whether the scoring ran: 8 and 40 are accepted and give 48, while 4
    // is below the minimum and must not reach this function.
    const auto count = [&](const EntryValues &values) {
        ++scored;
        return values[0] + values[1];
    };
    EXPECT_EQ(ScoreCheckedEntries(ProgramFieldEntries("8", "40"), 2, count).scored, 48);
    EXPECT_FALSE(ScoreCheckedEntries(ProgramFieldEntries("8", "4"), 2, count).accepted());
    EXPECT_EQ(scored, 1);
}

} // namespace
