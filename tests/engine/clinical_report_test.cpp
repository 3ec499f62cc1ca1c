/*
 * Checks the parts of a clinical report that surround its figures: line indents, the case details
 * with their header and metadata, dates and ages, and the lines on where the figures come from.
 * Details are checked one text at a time, and those left empty drop out of the header. Ages are
 * derived from two ISO dates, so an unusable date yields no age.
 */
#include "clinical_report.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

TEST(ReportLineIndent, ContinuationsStandUnderTheTextTheyContinue) {
    // The label with its blanks is 15 characters wide, the same as the indent of the continuation
    // line below. " T score = 43" has no such label and gets its leading blank alone.
    EXPECT_EQ(ReportLineIndent(" User's Notes: first second third"), 15u);
    EXPECT_EQ(ReportLineIndent("               later notes line here"), 15u);
    EXPECT_EQ(ReportLineIndent(" T score = 43"), 1u);
    EXPECT_EQ(ReportLineIndent("plain"), 0u);
    EXPECT_EQ(ReportLineIndent("   "), 3u);
}

// U+0085, two bytes in UTF-8, counts as a line break and not as a control character. The length
// limit is inclusive: 80 characters pass, 81 do not.
TEST(CaseDetailProblem, OneShortLineOfText) {
    for (const auto &[text, problem] : std::vector<std::pair<std::string, std::string>>{
             {"", "is empty"},
             {std::string(81, 'x'), "is longer than 80 characters"},
             {"K-42\nExaminer: someone else", "holds a line break"},
             {"a\tb", "holds a control character"},
             {"a\xC2\x85"
              "b",
              "holds a line break"},
             {"\xFF", "is not UTF-8 text"}})
        EXPECT_EQ(CaseDetailProblem(text).value_or("none"), problem) << text;
    EXPECT_FALSE(CaseDetailProblem(std::string(80, 'x')));
    EXPECT_FALSE(CaseDetailProblem("M\xC3\xBC"
                                   "ller (\xE6\xB5\x8B)"));
    EXPECT_EQ(TrimmedDetail("  K-42 \t"), "K-42");
}

TEST(CaseDetails, HeaderAndMetadataNameOnlyWhatWasGiven) {
    EXPECT_TRUE(CaseHeaderLines({}).empty());
    EXPECT_TRUE(CaseDetails{}.empty());
    // The assessment is one day before the 76th birthday, hence age 75 in the header.
    const CaseDetails all{"B-17", "Anna Berg", "daughter", "2026-12-14", "Dr. Ode", "1950-12-15"};
    EXPECT_EQ(CaseHeaderLines(all),
              (std::vector<std::string>{
                  "Case: B-17   Informant: Anna Berg (daughter)",
                  "Born: 1950-12-15   Assessed: 2026-12-14 (age 75)   Examiner: Dr. Ode"}));
    // A relationship without a name takes the name's place instead of standing in parentheses.
    CaseDetails some;
    some.informantRelationship = "spouse";
    some.examiner = "E";
    EXPECT_EQ(CaseHeaderLines(some),
              (std::vector<std::string>{"Informant: spouse", "Examiner: E"}));

    const DocumentMetadata metadata = MetadataFor(all);
    EXPECT_NE(metadata.title.find("ZALK \xE2\x80\x93 B-17"), std::string::npos) << metadata.title;
    EXPECT_EQ(metadata.author, "Dr. Ode");
    EXPECT_NE(metadata.subject.find("case B-17, assessed 2026-12-14"), std::string::npos);
    EXPECT_NE(metadata.keywords.find("B-17"), std::string::npos);
    // The dash joins the case to the title, so a title without a case must not have one.
    EXPECT_EQ(MetadataFor({}).title.find("\xE2\x80\x93"), std::string::npos);
}

// Someone born on 29 February turns a year older on 1 March in a common year. An assessment on the
// day of birth gives 0, one before it gives no age.
TEST(AgeInYears, CountsFullYearsUpToTheAssessment) {
    const struct {
        const char *born;
        const char *on;
        std::optional<int> age;
    } cases[] = {
        {"1950-03-01", "2026-03-01", 76},
        {"1950-03-02", "2026-03-01", 75},
        {"1952-02-29", "2027-02-28", 74},
        {"1952-02-29", "2027-03-01", 75},
        {"2026-03-01", "2026-03-01", 0},
        {"2026-03-02", "2026-03-01", std::nullopt},
        {"1950-02-30", "2026-03-01", std::nullopt},
        {"", "2026-03-01", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AgeInYears(c.born, c.on), c.age) << c.born << " " << c.on;
}

// The century rule is covered from both sides: 2000 is a leap year, 1900 is not. Month and day
// need two digits each.
TEST(IsIsoDate, OnlyRealDatesInTheirOneForm) {
    for (const char *date : {"2026-12-15", "2024-02-29", "2000-02-29", "1999-01-31"})
        EXPECT_TRUE(IsIsoDate(date)) << date;
    for (const char *date :
         {"2026-13-01", "2023-02-29", "1900-02-29", "2026-04-31", "2026-1-05", "15.12.2026",
          "2026-12-15x", "", "2026/12/15", "2026-00-10", "2026-12-00"})
        EXPECT_FALSE(IsIsoDate(date)) << date;
}

TEST(ProvenanceLines, FiguresTakeTheReportsDecimalSeparator) {
    const std::vector<std::string> comma = ProvenanceLines(",");
    std::string all;
    for (const std::string &line : comma)
        all += line + "\n";
    for (const char *figure : {"0,83", "0,87", "0,92", "4,642", "sqrt(39,66947424)"})
        EXPECT_NE(all.find(figure), std::string::npos) << figure;
    EXPECT_EQ(all.find("0.83"), std::string::npos);
}

} // namespace
