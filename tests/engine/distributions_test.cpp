#include "distributions.h"
#include "recording_dialogs.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

constexpr double Tolerance = 1e-9;

struct CdfCase {
    double x;
    double expected;
};

void PrintTo(const CdfCase &c, std::ostream *os) { *os << "x=" << c.x; }

class NormalCdfValues : public testing::TestWithParam<CdfCase> {};

TEST_P(NormalCdfValues, MatchWorkedValuesWithoutWarning) {
    RecordingDialogs dialogs;
    EXPECT_NEAR(NormalCdf(GetParam().x), GetParam().expected, Tolerance);
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Worked, NormalCdfValues,
                         testing::Values(CdfCase{0.001, 0.5003989422}, CdfCase{1, 0.8413447483},
                                         CdfCase{-1, 0.1586552517}, CdfCase{1.959964, 0.9749999929},
                                         CdfCase{3, 0.9986500993}, CdfCase{8, 0.9999999995},
                                         CdfCase{11 / 4.642, 0.991097948}));

TEST(NormalCdf, StopsAfterTheStageTheTestAllows) {
    RecordingDialogs dialogs;
    NormalCdf(0.001);
    EXPECT_EQ(TrapezoidPoints, 4); // three stages
    NormalCdf(3);
    EXPECT_EQ(TrapezoidPoints, 64); // seven stages
}

TEST(NormalCdf, ZeroIsOneHalfAtOnceWithoutWarning) {
    RecordingDialogs dialogs;
    TrapezoidPoints = 12345;
    EXPECT_EQ(NormalCdf(0), 0.5);
    EXPECT_EQ(TrapezoidPoints, 12345); // no stage ran
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(NormalCdf, MirrorsAboutZero) {
    RecordingDialogs dialogs;
    for (double x : {0.3, 1.7, 2.369668246, 5.0, 12.5})
        EXPECT_NEAR(NormalCdf(-x) + NormalCdf(x), 1.0, 1e-15) << x;
}

TEST(SimpsonIntegral, WarnsWhenTheStageLimitIsReached) {
    RecordingDialogs dialogs;
    SimpsonIntegral(0, 1e7);
    EXPECT_EQ(dialogs.texts(RecordingDialogs::Kind::Warning), std::vector<std::string>{"Too many steps"});
    EXPECT_EQ(TrapezoidPoints, 1 << 19);
}

TEST(SimpsonIntegral, ReversedLimitsNegateTheIntegral) {
    RecordingDialogs dialogs;
    EXPECT_DOUBLE_EQ(SimpsonIntegral(2, 0), -SimpsonIntegral(0, 2));
}

struct TCase {
    int n;
    double t;
    double expected;
};

void PrintTo(const TCase &c, std::ostream *os) { *os << "n=" << c.n << ",t=" << c.t; }

class StudentTValues : public testing::TestWithParam<TCase> {};

TEST_P(StudentTValues, MatchWorkedValues) {
    const TCase c = GetParam();
    EXPECT_NEAR(StudentTCdf(c.n, c.t), c.expected, Tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, StudentTValues,
    testing::Values(TCase{1, 1, 0.7499999999}, TCase{1, -1, 0.2500000001}, TCase{2, 1, 0.7886751346},
                    TCase{2, -2, 0.0917517095}, TCase{3, 2, 0.9303370155}, TCase{4, 2, 0.9419417382},
                    TCase{569, 1, 0.8411322113}, TCase{569, 1.96, 0.9747582783},
                    TCase{569, -2, 0.0229875477}, TCase{569, 3, 0.9985910134},
                    TCase{569, 1.905254622, 0.971374606}));

TEST(StudentTCdf, ZeroIsExactlyOneHalf) {
    for (int n : {1, 2, 3, 4, 569})
        EXPECT_EQ(StudentTCdf(n, 0), 0.5) << n;
}

} // namespace
