#pragma once

#include "verdict.h"

namespace zalk {

// Fixed constants of one scale: T = 50 - (a * x^p - b - 50), limits around the estimated
// true score (T - 50) * r + 50, plus and minus h.
struct ScaleNorms {
    double exponent;
    double multiplier;
    double offset;
    double reliability;
    double halfWidth;
};

inline constexpr ScaleNorms RetrospectiveNorms{0.3678, 32.072869559639500946, 39.675743288752044646,
                                               0.83, 6.70712};
inline constexpr ScaleNorms ProspectiveNorms{0.5802, 10.612331529236973363, 7.309773957338427254,
                                             0.87, 6.14852};
inline constexpr ScaleNorms TotalNorms{0.5855, 7.4793196810818087985, 9.88466889051771851, 0.92,
                                       5.09992};

// The difference statistics: the standard error of the difference between the two estimated
// true scores (reliability), and the divisor and degrees of freedom of Student's t for the
// difference between the two obtained T scores (abnormality).
inline constexpr double DifferenceStandardError = 4.642;
inline constexpr double AbnormalityVariance = 39.66947424;
inline constexpr double AbnormalityDivisor = 6.298370760760278; // sqrt(AbnormalityVariance)
inline constexpr int AbnormalityDegreesOfFreedom = 569;

// Reflected T score and its 95% limits, all whole numbers held as reals.
struct ScaleResult {
    double T = 0;
    double Lower = 0;
    double Upper = 0;
};

struct ScaleScores {
    ScaleResult Retrospective;
    ScaleResult Prospective;
    ScaleResult Total;
    double DifferenceTwoTailed = 0; // reliability of the difference, probabilities 0..1
    double DifferenceOneTailed = 0;
    double AbnormalAbsolute = 0; // fractions of the population, 0..1
    double AbnormalDirectional = 0;
};

// Nearest whole number; an exact half goes to the even neighbour.
double RoundHalfEven(double value);

// Every figure of the report from the two raw scale sums (both positive). A warning of the
// normal integration ("Too many steps") goes to `warn`; the figures are computed all the same.
ScaleScores ComputeScaleScores(double retrospectiveRaw, double prospectiveRaw,
                               const WarningHandler &warn);

} // namespace zalk
