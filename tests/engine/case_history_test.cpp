/*
 * Checks how the kept visits of one case are compared, listed, exported and summed up in a
 * document's details. A visit carries its scores and a list of revisions, and each revision has
 * its own details, notes, author and reason. The tests build visits with fixed scores, then amend
 * them by copying a revision, changing it and appending it. The listing, CSV and JSON are made
 * from the visits afresh after each change, so earlier results stay available for comparison.
 */
#include "case_history.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

// The intervals are fixed distances around T, 5 for the two scales and 4 for the total, so
// expected texts can be worked out by hand: a total of 42 reads "42 (38 to 46)". They are test
// figures, not computed intervals.
ScaleScores withTs(double retrospective, double prospective, double total) {
    ScaleScores scores;
    scores.Retrospective = {retrospective, retrospective - 5, retrospective + 5};
    scores.Prospective = {prospective, prospective - 5, prospective + 5};
    scores.Total = {total, total - 4, total + 4};
    return scores;
}

// The visit has one revision and the same person each time; tests vary the id, the assessment date
// and the scores. The raw entries and the revision's time and account are not set here, so a test
// that needs them fills them in.
CaseVisit visit(std::int64_t id, const std::string &assessed, const ScaleScores &scores) {
    CaseVisit kept;
    kept.id = id;
    kept.scores = scores;
    kept.scoredAt = "2026-12-16 10:00 +00:00";
    VisitRevision first;
    // Born on 1950-06-01, so the age is 75 at an assessment on 2026-03-01, before that year's
    // birthday.
    first.details = {"K-1", "Anna Berg", "daughter", assessed, "Dr Ode", "1950-06-01"};
    first.reportLines = {"report " + std::to_string(id)};
    kept.revisions = {first};
    return kept;
}

} // namespace

// Worked by hand: 1.96 x 10 x sqrt(2 x (1 - r)). For r = 0.92, sqrt(0.16) = 0.4, so 7.84; for
// r = 0.83, sqrt(0.34) = 0.583095..., so 11.4287 (to four places).
TEST(ChangeLimit, IsTheLimitForADifferenceOfTwoScores) {
    EXPECT_DOUBLE_EQ(ChangeLimit(0.92), 7.84);
    EXPECT_NEAR(ChangeLimit(0.83), 11.4287, 5e-5);
}

// The flags are in the order retrospective, prospective, total. A change counts by its size in
// either direction: on the prospective scale -10 lies beyond 9.99 and is flagged, -9 is not.
TEST(CompareVisits, FlagsAChangeBeyondItsScalesLimit) {
    const struct {
        ScaleScores later;
        std::array<bool, 3> flagged;
    } cases[] = {
        {withTs(61, 50, 57), {false, false, false}}, // +11 (limit 11.43), 0, +7 (limit 7.84)
        {withTs(62, 50, 58), {true, false, true}},   // +12, 0, +8
        {withTs(38, 40, 42), {true, true, true}},    // -12, -10 (limit 9.99), -8
        {withTs(39, 41, 43), {false, false, false}}, // -11, -9, -7
    };
    const ScaleScores earlier = withTs(50, 50, 50);
    for (const auto &c : cases) {
        // The earlier visit comes first, because a change is the later score minus the earlier
        // one.
        const auto changes = CompareVisits(earlier, c.later);
        for (std::size_t s = 0; s < 3; ++s)
            EXPECT_EQ(changes[s].flagged, c.flagged[s])
                << "scale " << s << " change " << changes[s].change << " limit "
                << changes[s].limit;
    }
}

TEST(CaseComparison, ListsVisitsByDateWithTheirChangesAndTheSignatureBlock) {
    // The later visit is put first on purpose, so that the sort has something to do before changes
    // are taken from one visit to the next.
    std::vector<CaseVisit> visits = {visit(2, "2026-09-01", withTs(38, 50, 42)),
                                     visit(1, "2026-03-01", withTs(50, 50, 50))};
    SortVisits(visits);
    ASSERT_EQ(visits.front().id, 1);
    const std::vector<std::string> lines = CaseComparisonLines(visits);
    const auto has = [&](const std::string &text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has(" 1      2026-03-01  75   50 (45 to 55)")) << lines[4];
    // 38 - 50 = -12 lies beyond the limit of 11.43 and gets the asterisk.
    EXPECT_TRUE(has("38 (33 to 43) -12*")) << lines[5];
    // An unchanged score is shown as +0, with a blank where the asterisk would stand.
    EXPECT_TRUE(has("50 (45 to 55) +0 ")) << lines[5];
    EXPECT_TRUE(has("42 (38 to 46) -8*")) << lines[5];
    EXPECT_TRUE(
        has("Retrospective 11.43 (r 0.83), Prospective 9.99 (r 0.87), Total 7.84 (r 0.92)"));
    // No visit has a second revision yet, which makes the status final.
    EXPECT_TRUE(has(" Status: Final"));

    visits[0].revisions.front().madeAt = "2026-03-01 09:00:00 +01:00";
    visits[1].revisions.front().madeAt = "2026-09-01 10:00:05 +02:00";
    visits[1].revisions.front().account = "anna";
    // Copied after the time and account were set, so whatever is not overwritten below carries
    // over from the first revision.
    VisitRevision amended = visits[1].revisions.front();
    amended.number = 2;
    amended.madeAt = "2026-12-16 11:00:42 +00:00";
    amended.reason = "informant's answer corrected";
    // Without an examiner the record names the account alone: "by account ben" instead of "by Dr
    // Ode (account anna)".
    amended.details.examiner = "";
    amended.account = "ben";
    visits[1].revisions.push_back(amended);
    const std::vector<std::string> after = CaseComparisonLines(visits);
    // One amended visit is enough to change the status of the whole comparison; visit 1 still has
    // its single revision.
    EXPECT_NE(std::find(after.begin(), after.end(), " Status: Amended"), after.end());
    // Every keep and amendment: when, by whom (the examiner given and the account) and why.
    const auto record = std::find(after.begin(), after.end(), " Record:");
    // Must hold before record + 1 to record + 4 are formed. The three lines follow the visits, and
    // within a visit its revisions.
    ASSERT_NE(record, after.end());
    EXPECT_EQ(std::vector<std::string>(record + 1, record + 4),
              (std::vector<std::string>{
                  "   Visit 1 (2026-03-01), kept, 2026-03-01 09:00:00 +01:00 by Dr Ode",
                  "   Visit 2 (2026-09-01), kept, 2026-09-01 10:00:05 +02:00 by Dr Ode (account "
                  "anna)",
                  "   Visit 2 (2026-09-01), revision 2, 2026-12-16 11:00:42 +00:00 by account ben: "
                  "informant's answer corrected"}));
}

TEST(CaseHistoryExport, CsvAndJsonHoldEveryVisitWithTheBatchColumns) {
    std::vector<CaseVisit> visits = {visit(1, "2026-03-01", withTs(50, 50, 50))};
    visits[0].retrospective = "20";
    visits[0].prospective = "30";
    // In the CSV the lines of a note share one cell, joined by a line break, which forces quotes
    // around the cell and doubles those inside it.
    visits[0].revisions[0].notes = {"=SUM(A1)", "second \"line\""};
    const std::string csv = CaseHistoryCsv(visits);
    const std::string header = csv.substr(0, csv.find('\n'));
    EXPECT_NE(header.find("retrospective,prospective,t_retrospective,lower_retrospective"),
              std::string::npos)
        << header;
    // A note that a spreadsheet would run is written as text.
    EXPECT_NE(csv.find("\"'=SUM(A1)\nsecond \"\"line\"\"\""), std::string::npos) << csv;
    // The age follows from the dates of birth and assessment, since no age is stored with the
    // visit here.
    EXPECT_NE(csv.find(",75,"), std::string::npos) << "age at assessment";

    // Every revision is a row of its own, the latest marked, each with its author and reason.
    VisitRevision amended = visits[0].revisions[0];
    amended.number = 2;
    amended.madeAt = "2026-12-18 12:00:01 +01:00";
    amended.account = "ben";
    amended.reason = "typo in the notes";
    amended.notes = {"corrected"};
    visits[0].revisions.push_back(amended);
    const std::string both = CaseHistoryCsv(visits);
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 4) << both; // header, 2 rows, a note
    // The row starts with case, visit, revision and the mark for the latest one, so "K-1,1,2,1" is
    // visit 1, revision 2, latest. The first revision's row below has 0 in that place.
    EXPECT_NE(both.find("K-1,1,2,1,2026-12-18 12:00:01 +01:00,ben,typo in the notes,"),
              std::string::npos)
        << both;
    EXPECT_NE(both.find("K-1,1,1,0,"), std::string::npos) << both;

    const std::string json = CaseHistoryJson("K-1", visits);
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    EXPECT_EQ(json.rfind("{\"schema_version\":2,", 0), 0u) << json;
    EXPECT_NE(json.find("\"revisions\":[{\"revision\":1,"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"revision\":2,\"revised_at\":\"2026-12-18 12:00:01 +01:00\","
                        "\"account\":\"ben\",\"examiner\":\"Dr Ode\",\"reason\":\"typo in "
                        "the notes\""),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"case_id\":\"K-1\""), std::string::npos);
    EXPECT_NE(json.find("\"age\":75"), std::string::npos);
    EXPECT_NE(json.find("\"t_retrospective\":50"), std::string::npos);
    // JSON keeps the note as it was entered: no apostrophe before the equals sign, and one array
    // element per line.
    EXPECT_NE(json.find("\"notes\":[\"=SUM(A1)\",\"second \\\"line\\\"\"]"), std::string::npos)
        << json;
}

// The case document is of one case: its metadata name the case, and leave out what differs
// from visit to visit.
TEST(DocumentCase, IsTheCaseAndWhatItsVisitsShare) {
    std::vector<CaseVisit> visits = {visit(1, "2026-03-01", withTs(50, 50, 50)),
                                     visit(2, "2026-09-01", withTs(50, 50, 50))};
    // The visits differ in their assessment date, so that detail comes out empty while the case
    // and the informant stay.
    const CaseDetails shared = DocumentCase(CaseDocumentSections(visits));
    EXPECT_EQ(shared.caseId, "K-1");
    EXPECT_EQ(shared.informantName, "Anna Berg");
    EXPECT_EQ(shared.assessedOn, "");
    // Once the case ids differ, no visit's id is preferred over the other: the shared one is
    // empty.
    visits[1].revisions[0].details.caseId = "K-2";
    EXPECT_EQ(DocumentCase(CaseDocumentSections(visits)).caseId, "");
}
