#pragma once
// Built-in capacity factor: the Smith flooding correlation for cross-flow trays.
//
//   C20 = exp(a + b·ln X + c·(ln X)²)
//   a = −4.531    + 1.6562 H   + 5.5496 H²  − 6.4695 H³
//   b = −0.474675 + 0.079 H    − 1.39 H²    + 1.3212 H³
//   c = −0.07291  + 0.088307 H − 0.49123 H² + 0.43196 H³
//
//   C20  capacity factor at a surface tension of 0.02 N/m, m/s
//   H    tray spacing less the clear liquid height on the tray, HT − hL, m
//   X    flow parameter Flv = (L / V) · (ρL / ρV)^0.5, dimensionless
//
// Range: H = 0.06 … 0.6 m, X = 0.01 … 1 (the span of the published chart). Outside it the
// cubics turn the wrong way, so the source clamps its inputs to the span.
//
// Reference: R. B. Smith, T. Dresser, S. Ohlswager, "Tower capacity rating ruled by
// performance" (1963): the C20 chart with HT − hL as parameter, as reproduced in Chinese
// chemical-engineering textbooks (化工原理, 板式塔的设计); the regression above is the published
// fit of that chart.
#include <string>

#include "core/CapacityFactor.h"

namespace kolvane {

inline constexpr double kSmithHMin = 0.06;  // m
inline constexpr double kSmithHMax = 0.6;   // m
inline constexpr double kSmithXMin = 0.01;
inline constexpr double kSmithXMax = 1.0;

// The regression as it stands, no range check: x must be positive. For tests and benchmarks.
double SmithC20(double h, double x);

// Where an input lay against the chart's span.
enum class RangeSide { Inside, Below, Above };

struct SmithInputs {
  double h;  // the value used, m
  double x;
  RangeSide hSide;
  RangeSide xSide;
  bool Clamped() const { return hSide != RangeSide::Inside || xSide != RangeSide::Inside; }
};

// Clamps (h, x) to the chart's span. A value beyond a bound by rounding noise only (relative
// 1e-9, as HT − Hl = 0.75 − 0.15 gives) is moved onto the bound but counts as inside. An x that
// is zero, negative or −∞ goes to the lower bound, +∞ to the upper one. NaN in either raises
// ECapacityFactorError.
SmithInputs ClampSmithInputs(double h, double x);

// The correlation as a capacity-factor source: clamps, and names in `notice` what it clamped,
// e.g. "液泛关联式超出范围: HT-Hl=0.8 m 按0.6 m计算，Flv=0.005 按0.01计算".
class SmithCapacityFactor : public CapacityFactorSource {
 public:
  double C20(double htMinusHl, double flv, std::string& notice) override;
};

// The one line SmithCapacityFactor writes for clamped inputs; empty when nothing was clamped.
// `h` and `x` are the values asked for, `used` what ClampSmithInputs made of them.
std::string SmithRangeNotice(double h, double x, const SmithInputs& used);

}  // namespace kolvane
