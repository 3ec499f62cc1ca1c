/*
 * Checks the computed scores against worked figures and against rules that hold over whole ranges
 * of raw scores. The worked cases run through one parameterized test, while the sweeps go through
 * all 33 × 33 pairs of whole scores from 8 to 40. Where warnings matter, a KeptWarnings handler
 * collects them so that the test can require none.
 */
#include "kept_warnings.h"
#include "scale_scores.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

struct WorkedCase {
    double r, p;
    ScaleResult retrospective, prospective, total;
    double twoTailed, oneTailed, absolutePercent, directionalPercent;
};

void expectScale(const ScaleResult &actual, const ScaleResult &expected) {
    EXPECT_EQ(actual.T, expected.T);
    EXPECT_EQ(actual.Lower, expected.Lower);
    EXPECT_EQ(actual.Upper, expected.Upper);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WorkedCase. A failing case is then shown as "20,30".
void PrintTo(const WorkedCase &c, std::ostream *os) {
    *os << c.r << "," << c.p;
}

class WorkedResults : public testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedResults, MatchTheReportedFigures) {
    const WorkedCase c = GetParam();
    KeptWarnings warnings;
    const ScaleScores s = ComputeScaleScores(c.r, c.p, warnings.handler);
    expectScale(s.Retrospective, c.retrospective);
    expectScale(s.Prospective, c.prospective);
    expectScale(s.Total, c.total);
    // The report prints five and four decimals.
    EXPECT_NEAR(s.DifferenceTwoTailed, c.twoTailed, 0.5e-5);
    // Half a unit of the last printed decimal: 0.008902052 agrees with the listed 0.00890.
    EXPECT_NEAR(s.DifferenceOneTailed, c.oneTailed, 0.5e-5);
    // The scores hold fractions and the cases percentages: 0.057250787 becomes 5.7250787, which is
    // within 0.00005 of 5.7251.
    EXPECT_NEAR(s.AbnormalAbsolute * 100, c.absolutePercent, 0.5e-4);
    EXPECT_NEAR(s.AbnormalDirectional * 100, c.directionalPercent, 0.5e-4);
    EXPECT_TRUE(warnings.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, WorkedResults,
    testing::Values(
        WorkedCase{
            8, 8, {71, 61, 74}, {72, 63, 75}, {72, 65, 75}, 0.66658, 0.33329, 87.3905, 43.6953},
        WorkedCase{40, 40, {15, 14, 28}, {17, 15, 28}, {13, 10, 21}, 1.0, 0.5, 75.0949, 37.5474},
        WorkedCase{
            20, 30, {43, 38, 51}, {31, 27, 40}, {36, 32, 42}, 0.01780, 0.00890, 5.7251, 2.8625},
        WorkedCase{8, 40, {71, 61, 74}, {17, 15, 28}, {38, 34, 44}, 0.0, 0.0, 0.0, 0.0}));

TEST(ComputeScaleScores, IntermediateProbabilitiesFor20And30) {
    const ScaleScores s = ComputeScaleScores(20, 30, {});
    EXPECT_NEAR(s.DifferenceTwoTailed, 0.017804104, 1e-9);
    EXPECT_NEAR(s.DifferenceOneTailed, 0.008902052, 1e-9);
    EXPECT_NEAR(s.AbnormalAbsolute, 0.057250787, 1e-9);
    EXPECT_NEAR(s.AbnormalDirectional, 0.028625394, 1e-9);
}

TEST(ComputeScaleScores, EqualRoundedTScoresGiveWholePopulation) {
    int equalTScores = 0;
    for (int r = 8; r <= 40; ++r)
        for (int p = 8; p <= 40; ++p) {
            const ScaleScores s = ComputeScaleScores(r, p, {});
            if (s.Retrospective.T == s.Prospective.T) {
                ++equalTScores;
                EXPECT_EQ(s.AbnormalAbsolute, 1.0);
                EXPECT_EQ(s.AbnormalDirectional, 0.5);
            }
        }
    // Without this the test would also pass if no pair had equal T scores and nothing had been
    // checked.
    EXPECT_GT(equalTScores, 0);
}

TEST(ComputeScaleScores, NoWholeNumberPairWarns) {
    KeptWarnings warnings;
    int equalTrueScores = 0;
    for (int r = 8; r <= 40; ++r)
        for (int p = 8; p <= 40; ++p)
            equalTrueScores +=
                ComputeScaleScores(r, p, warnings.handler).DifferenceTwoTailed == 1.0;
    // Each comparison above adds 1 when it holds, so this is the number of pairs, out of 1089,
    // whose probability is exactly 1.
    EXPECT_EQ(equalTrueScores, 25);
    EXPECT_TRUE(warnings.texts.empty());
}

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(54.5), 54);
    EXPECT_EQ(RoundHalfEven(55.5), 56);
    // A result of -0.0 would pass too, as it compares equal to 0.
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(37.604890), 38);
}

} // namespace
