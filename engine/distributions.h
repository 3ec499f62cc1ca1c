#pragma once

#include "verdict.h"

#include <cstdint>

namespace zalk {

// Integration state shared by the stages of one SimpsonIntegral (not reentrant).
extern std::int32_t TrapezoidPoints;
extern double TrapezoidEstimate;

// Standard normal density with the short factor 0.39894228.
double NormalDensity(double x);

// Stage n of the extended trapezoid rule for the integral of NormalDensity from a to b;
// n = 1 starts a new integration, any other n refines the previous stage.
double TrapezoidStage(std::int32_t n, double a, double b);

// Integral of NormalDensity from a to b by Simpson's rule on refined trapezoid stages
// (relative tolerance 1e-6, at most 20 stages; "Too many steps" goes to `warn` when the limit
// is hit). An empty interval gives 0 at once.
double SimpsonIntegral(double a, double b, const WarningHandler &warn);

// P(Z <= x) for a standard normal Z, as 0.5 + SimpsonIntegral(0, x).
double NormalCdf(double x, const WarningHandler &warn);

// P(T <= t) for Student's t with n >= 1 degrees of freedom (closed-form series).
double StudentTCdf(std::int32_t n, double t);

} // namespace zalk
