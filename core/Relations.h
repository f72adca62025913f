#pragma once
// The residuals of the seven relations; each takes the members' SI values in member order and is
// zero when the relation holds.
#include "core/CheckedMath.h"

namespace kolvane {

// Relations 1, 2 and 7: x0 * x1 = x2.
inline double ResidualProduct(const double* x) {
  return x[0] * x[1] - x[2];
}

// Relation 3: Flv = (Ls / Vs) * sqrt(Denl / Denv); members Ls, Vs, Denl, Denv, Flv.
inline double ResidualFlowParameter(const double* x) {
  return Sqrt(x[2] / x[3]) * (x[0] / x[1]) - x[4];
}

// asin m - m sqrt(1 - m^2): twice a segment's area over the circle's area times pi / 2, for a
// chord of m times the diameter.
inline double ChordTerm(double m) {
  return Asin(m) - m * Sqrt(1 - m * m);
}

// Relation 4: kfa / 100 = DCN * (asin m - m sqrt(1 - m^2)) / pi, m = kwd / 100; members DCN,
// kwd, kfa. The passes enter unrounded.
inline double ResidualDowncomerArea(const double* x) {
  return ChordTerm(x[1] / 100) * x[0] / kPi - x[2] / 100;
}

// Relation 5: Ur = kf / 100 * Uf; members kf, Uf, Ur.
inline double ResidualPercentFlood(const double* x) {
  return 0.01 * x[0] * x[1] - x[2];
}

// Relation 6: D = sqrt(4 Vs / (pi Ur (1 - kfa / 100))); members Vs, Ur, kfa, D.
inline double ResidualDiameter(const double* x) {
  return Sqrt(4 * x[0] / kPi / x[1] / (1 - 0.01 * x[2])) - x[3];
}

}  // namespace kolvane
