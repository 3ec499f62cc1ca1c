#pragma once

#include "verdict.h"

#include <cstdint>

namespace zalk {

// Standard normal density with the short factor 0.39894228.
double NormalDensity(double x);

// The extended trapezoid rule for the integral of NormalDensity from a to b, one stage at a
// time: the first stage takes the two ends, each later one adds the midpoints of the last.
class TrapezoidRule {
  public:
    TrapezoidRule(double a, double b) : a_(a), b_(b) {}
    double nextStage();

  private:
    double a_;
    double b_;
    std::int32_t points_ = 0; // midpoints the next stage adds; 0 before the first stage
    double estimate_ = 0.0;
};

// Integral of NormalDensity from a to b by Simpson's rule on refined trapezoid stages
// (relative tolerance 1e-6, at most 20 stages; "Too many steps" goes to `warn` when the limit
// is hit). An empty interval gives 0 at once.
double SimpsonIntegral(double a, double b, const WarningHandler &warn);

// P(Z <= x) for a standard normal Z, as 0.5 + SimpsonIntegral(0, x).
double NormalCdf(double x, const WarningHandler &warn);

// P(T <= t) for Student's t with n >= 1 degrees of freedom (closed-form series).
double StudentTCdf(std::int32_t n, double t);

} // namespace zalk
