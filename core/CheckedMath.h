#pragma once
// Roots, inverse sines, powers and quotients that fail loudly: a negative root or a ratio outside
// [-1, 1] means the input data cannot describe a tray, and must end the pass with an error rather
// than carry NaN into a field.
#include <cmath>

#include "core/Errors.h"

namespace kolvane {

[[noreturn]] inline void InvalidOperation() {
  throw EMathError("Invalid floating point operation");
}

inline double Sqrt(double x) {
  if (!(x >= 0)) InvalidOperation();
  return std::sqrt(x);
}

inline double Asin(double x) {
  if (!(x >= -1 && x <= 1)) InvalidOperation();
  return std::asin(x);
}

inline double Pow(double base, double exponent) {
  double r = std::pow(base, exponent);
  if (std::isnan(r)) InvalidOperation();
  return r;
}

// A division by zero or an overflow ends the pass like a negative root does.
inline double Finite(double x) {
  if (!std::isfinite(x)) InvalidOperation();
  return x;
}

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace kolvane
