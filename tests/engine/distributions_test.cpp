/*
 * Checks the normal and Student t distribution functions, and the Simpson integration, against
 * worked figures. Numerical trouble is reported through a handler and not through the return
 * value, so the normal and Simpson tests pass in a KeptWarnings and several then inspect the texts
 * it collected. Some comparisons are exact on purpose and others allow a stated error.
 */
#include "distributions.h"
#include "kept_warnings.h"

#include <gtest/gtest.h>

using namespace zalk;

namespace {

// The worked normal figures carry the integration's own small error: the true value at 1 is
// 0.8413447461, about 2.2e-9 below the one listed. A more exact method would therefore fail this
// tolerance.
constexpr double Tolerance = 1e-9;

struct CdfCase {
    double x;
    double expected;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in failure
// messages.
void PrintTo(const CdfCase &c, std::ostream *os) {
    *os << "x=" << c.x;
}

class NormalCdfValues : public testing::TestWithParam<CdfCase> {};

TEST_P(NormalCdfValues, MatchWorkedValuesWithoutWarning) {
    KeptWarnings warnings;
    EXPECT_NEAR(NormalCdf(GetParam().x, warnings.handler), GetParam().expected, Tolerance);
    EXPECT_TRUE(warnings.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Worked, NormalCdfValues,
                         testing::Values(CdfCase{0.001, 0.5003989422}, CdfCase{1, 0.8413447483},
                                         CdfCase{-1, 0.1586552517}, CdfCase{1.959964, 0.9749999929},
                                         CdfCase{3, 0.9986500993}, CdfCase{8, 0.9999999995},
                                         CdfCase{11 / 4.642, 0.991097948}));

// Where the refinement stops decides the last bits of every figure. These are the values, to the
// bit, of the stage at which Simpson's estimate changed by less than one part in a million; with
// one part in a hundred thousand, or in ten million, each of them comes out different.
TEST(SimpsonIntegral, StopsAtTheFirstStageWithinOnePartInAMillion) {
    struct Case {
        double x;
        double integral;
    };
    // Hexadecimal literals name one exact double, so EXPECT_EQ can compare to the last bit. The
    // integral to 1.0 is about 0.3413, one half less than NormalCdf(1).
    for (const Case c : {Case{0.5, 0x1.881d78de38b1p-3}, Case{1.0, 0x1.5d897a4a4466fp-2},
                         Case{1.96, 0x1.e666f31d2d20bp-2}}) {
        KeptWarnings warnings;
        EXPECT_EQ(SimpsonIntegral(0, c.x, warnings.handler), c.integral) << c.x;
        EXPECT_TRUE(warnings.texts.empty());
    }
}

TEST(NormalCdf, ZeroIsOneHalfAtOnceWithoutWarning) {
    KeptWarnings warnings;
    EXPECT_EQ(NormalCdf(0, warnings.handler), 0.5);
    EXPECT_TRUE(warnings.texts.empty());
}

// 1e-15 is only a few rounding steps near 1, far below the integration error, so that error must
// cancel between x and -x.
TEST(NormalCdf, MirrorsAboutZero) {
    KeptWarnings warnings;
    for (double x : {0.3, 1.7, 2.369668246, 5.0, 12.5})
        EXPECT_NEAR(NormalCdf(-x, warnings.handler) + NormalCdf(x, warnings.handler), 1.0, 1e-15)
            << x;
}

TEST(SimpsonIntegral, WarnsWhenTheStageLimitIsReached) {
    KeptWarnings warnings;
    // The returned estimate is ignored; what counts is that the warning arrives exactly once.
    SimpsonIntegral(0, 1e7, warnings.handler);
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"Too many steps"});
}

TEST(SimpsonIntegral, ReversedLimitsNegateTheIntegral) {
    KeptWarnings warnings;
    // EXPECT_DOUBLE_EQ allows four units in the last place, which leaves room for rounding when
    // the limits are swapped.
    EXPECT_DOUBLE_EQ(SimpsonIntegral(2, 0, warnings.handler),
                     -SimpsonIntegral(0, 2, warnings.handler));
}

// n is the degrees of freedom: n = 1 at t = 1 gives three quarters, the Cauchy value. The table
// has odd and even n, and its pairs at t and -t add up to 1.
struct TCase {
    int n;
    double t;
    double expected;
};

void PrintTo(const TCase &c, std::ostream *os) {
    *os << "n=" << c.n << ",t=" << c.t;
}

class StudentTValues : public testing::TestWithParam<TCase> {};

TEST_P(StudentTValues, MatchWorkedValues) {
    const TCase c = GetParam();
    EXPECT_NEAR(StudentTCdf(c.n, c.t), c.expected, Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Worked, StudentTValues,
                         testing::Values(TCase{1, 1, 0.7499999999}, TCase{1, -1, 0.2500000001},
                                         TCase{2, 1, 0.7886751346}, TCase{2, -2, 0.0917517095},
                                         TCase{3, 2, 0.9303370155}, TCase{4, 2, 0.9419417382},
                                         TCase{569, 1, 0.8411322113},
                                         TCase{569, 1.96, 0.9747582783},
                                         TCase{569, -2, 0.0229875477}, TCase{569, 3, 0.9985910134},
                                         TCase{569, 1.905254622, 0.971374606}));

TEST(StudentTCdf, ZeroIsExactlyOneHalf) {
    for (int n : {1, 2, 3, 4, 569})
        EXPECT_EQ(StudentTCdf(n, 0), 0.5) << n;
}

} // namespace
