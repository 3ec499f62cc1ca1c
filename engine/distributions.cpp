/*
 * Computes normal and Student t probabilities. The normal side halves the trapezoid step stage by
 * stage and combines successive stages into Simpson estimates until two agree; the t side sums a
 * series whose length is fixed by n.
 */
#include "distributions.h"

#include <cmath>

namespace zalk {

namespace {
constexpr double DensityFactor = 0.39894228;
constexpr double TwoOverPi = 0.636619772;
constexpr double RelativeTolerance = 1e-6;
constexpr int StageLimit = 20;
constexpr double StartEstimate = -1e30;
} // namespace

double NormalDensity(double x) {
    return DensityFactor * std::exp(-0.5 * x * x);
}

double TrapezoidRule::nextStage() {
    if (points_ == 0) {
        estimate_ = 0.5 * (b_ - a_) * (NormalDensity(a_) + NormalDensity(b_));
        points_ = 1;
        return estimate_;
    }
    // The new points lie midway between the old ones: 1 in the second stage, then 2, 4 and so on.
    const double step = (b_ - a_) / points_;
    double x = a_ + 0.5 * step;
    double sum = 0.0;
    for (std::int32_t i = 0; i < points_; ++i) {
        sum += NormalDensity(x);
        x += step;
    }
    // Averaging with the last estimate gives the rule at half the step without evaluating old
    // points again.
    estimate_ = 0.5 * (estimate_ + (b_ - a_) * (sum / points_));
    points_ *= 2;
    return estimate_;
}

double SimpsonIntegral(double a, double b, const WarningHandler &warn) {
    // An empty interval has integral 0; refining it would never meet the relative test.
    if (a == b)
        return 0.0;
    int j = 1;
    double previous = StartEstimate;
    // These start values keep the loop going until two Simpson estimates built from real stages
    // can be compared, after the third stage at the earliest.
    double simpson = 1.0;
    double trapezoid = StartEstimate;
    TrapezoidRule rule(a, b);
    while (j <= StageLimit &&
           std::fabs(simpson - previous) >= RelativeTolerance * std::fabs(previous)) {
        previous = simpson;
        const double previousTrapezoid = trapezoid;
        trapezoid = rule.nextStage();
        simpson = (4 * trapezoid - previousTrapezoid) / 3;
        ++j;
    }
    if (j > StageLimit && warn)
        warn("Too many steps");
    return simpson;
}

double NormalCdf(double x, const WarningHandler &warn) {
    // For negative x the interval runs backwards, so the integral is negative and the result falls
    // below 0.5.
    return 0.5 + SimpsonIntegral(0, x, warn);
}

double StudentTCdf(std::int32_t n, double t) {
    const double theta = std::atan(t / std::sqrt(static_cast<double>(n)));
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const bool odd = n % 2 != 0;
    double a = 0.0;
    if (n > 1) {
        std::int32_t i = odd ? 3 : 2;
        double term = odd ? c : 1.0;
        a = term;
        // For n = 4 this adds one term, c * c / 2, to the leading 1; for n = 2 or 3 it adds none.
        while (i < n) {
            term = term * c * c * (i - 1) / i;
            a += term;
            i += 2;
        }
        a = s * a;
    }
    if (odd)
        a = (theta + a) * TwoOverPi;
    return (1 + a) * 0.5;
}

} // namespace zalk
