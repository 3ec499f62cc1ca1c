/*
 * Turns two raw scale sums and their total into rounded T scores with limits, then into the four
 * difference probabilities. The unrounded T scores feed both branches: scaleResult rounds them for
 * the report, while the reliability figures go back to them through estimatedTrueScore. The
 * abnormality figures start from the rounded T scores instead, so they are computed after the
 * results are filled.
 */
#include "scale_scores.h"

#include "distributions.h"

#include <cmath>

namespace zalk {

namespace {
constexpr double Centre = 50;

// The reflected, unrounded T score of one raw value.
double reflectedT(double raw, const ScaleNorms &norms) {
    // The power is taken through the logarithm, so raw must be positive: a negative raw gives NaN,
    // and zero gives 100 plus the offset.
    const double transformed = std::exp(norms.exponent * std::log(raw));
    const double unreflected = norms.multiplier * transformed - norms.offset;
    const double fromCentre = unreflected - Centre;
    return Centre - fromCentre;
}

double estimatedTrueScore(double t, const ScaleNorms &norms) {
    return (t - Centre) * norms.reliability + Centre;
}

ScaleResult scaleResult(double t, const ScaleNorms &norms) {
    const double estimate = estimatedTrueScore(t, norms);
    // Limits surround the estimate, not T, so they need not be symmetric about it: t = 60 with
    // reliability 0.83 and half width 6.70712 gives 58.3, hence 60, 52 and 65.
    return {RoundHalfEven(t), RoundHalfEven(estimate - norms.halfWidth),
            RoundHalfEven(estimate + norms.halfWidth)};
}
} // namespace

double RoundHalfEven(double value) {
    // Ties go to even only in the default floating-point rounding mode: 50.5 gives 50, 51.5 gives
    // 52.
    return std::nearbyint(value);
}

ScaleScores ComputeScaleScores(double retrospectiveRaw, double prospectiveRaw,
                               const WarningHandler &warn) {
    const double totalRaw = prospectiveRaw + retrospectiveRaw;
    const double tR = reflectedT(retrospectiveRaw, RetrospectiveNorms);
    const double tP = reflectedT(prospectiveRaw, ProspectiveNorms);
    const double tS = reflectedT(totalRaw, TotalNorms);

    ScaleScores scores;
    scores.Retrospective = scaleResult(tR, RetrospectiveNorms);
    scores.Prospective = scaleResult(tP, ProspectiveNorms);
    scores.Total = scaleResult(tS, TotalNorms);

    // Reliability: rounded estimated true scores against the normal distribution.
    const double trueR = RoundHalfEven(estimatedTrueScore(tR, RetrospectiveNorms));
    const double trueP = RoundHalfEven(estimatedTrueScore(tP, ProspectiveNorms));
    // Estimates of 58 and 50 give 8 / 4.642, about 1.723. The absolute value drops the direction,
    // so swapping the scales' estimates changes nothing.
    const double zd = std::fabs(trueR - trueP) / DifferenceStandardError;
    scores.DifferenceOneTailed = 1 - NormalCdf(zd, warn);
    scores.DifferenceTwoTailed = (1 - NormalCdf(zd, warn)) * 2;

    // Abnormality: rounded obtained T scores against Student's t.
    const double d = std::fabs((scores.Retrospective.T - Centre) - (scores.Prospective.T - Centre));
    const double t = d / AbnormalityDivisor;
    scores.AbnormalAbsolute = (1 - StudentTCdf(AbnormalityDegreesOfFreedom, std::fabs(t))) * 2;
    scores.AbnormalDirectional = 1 - StudentTCdf(AbnormalityDegreesOfFreedom, std::fabs(t));
    return scores;
}

} // namespace zalk
