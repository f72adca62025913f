#include "core/DowncomerGeometry.h"

#include <cmath>

#include "core/CheckedMath.h"
#include "core/Numbers.h"
#include "core/RelationSolver.h"
#include "core/Relations.h"

namespace kolvane {

namespace {

constexpr double kOffCentreFactor = 0.298;  // position of the off-centre downcomer, 4 passes
constexpr double kDerivativeStep = 1e-8;
constexpr double kDamping = 0.1;
constexpr double kConvergence = 1e-5;  // relative

// Newton steps with a numerical derivative, damped to a tenth: x := x - 0.1 * f / f'.
template <class F>
double DampedNewton(F f, double x, const char* what) {
  for (int i = 0; i < kGeometryMaxIterations; ++i) {
    double f0 = f(x);
    double f1 = f(x + kDerivativeStep);
    double delta = f0 / (f1 - f0) * kDerivativeStep;
    x -= kDamping * delta;
    if (!std::isfinite(x) || !std::isfinite(delta)) {
      throw EMathError(std::string(what) + "的迭代超出数值范围");
    }
    if (std::fabs(delta / x) < kConvergence) return x;
  }
  throw EMathError(std::string(what) + "的迭代不收敛");
}

double RoundTo2mm(double metres) {
  return RoundHalfEven(500 * metres) / 500;
}

}  // namespace

double SegmentArea(double c, double d) {
  double e = Sqrt(c * (d - c));
  return Asin(2 * e / d) * d * d / 4 - e * (d / 2 - c);
}

bool WeirAndSideDowncomer(CalcEnv& env) {
  if (!AllFilled({&env.F(Var::kwd), &env.F(Var::D)})) return false;
  double m = env.SI(Var::kwd) / 100;
  double D = env.SI(Var::D);
  SetFormula(env.F(Var::Wd), RoundTo2mm((1 - Sqrt(1 - m * m)) * D / 2));
  double oldLw = env.SI(Var::Lw);
  double Lw = m * D;
  SetFormula(env.F(Var::Lw), Lw);
  return std::fabs((oldLw - Lw) / oldLw) > 0.001;
}

namespace {

// Off-centre downcomers of a four-pass tray: their position and, by area, their width, into the
// layout record. Starts from the layout's central downcomer width.
void PlaceSideDowncomers(TrayLayoutMM& layout, double D, double m, double Wc) {
  layout.l1 = RoundHalfEven(1000 * (0.5 - kOffCentreFactor) * D);
  double o = Wc + (D - 2 * Wc) * kOffCentreFactor;
  layout.o = o * 1000;
  double target = 2 * (D * D / 4) * ChordTerm(m);
  auto excess = [&](double t) { return SegmentArea(o + t, D) - SegmentArea(o - t, D) - target; };
  double t = DampedNewton(excess, layout.Wdc / 2000, "偏心降液管宽度");
  layout.Wd1 = RoundHalfEven(2000 * t);
}

}  // namespace

ActiveAreaResult ActiveAreaAndDowncomers(CalcEnv& env) {
  ActiveAreaResult result;
  if (!AllFilled({&env.F(Var::D), &env.F(Var::Wd), &env.F(Var::Ws), &env.F(Var::Wc),
                  &env.F(Var::DCN), &env.F(Var::kwd)})) {
    return result;
  }
  int n = RoundedPasses(env.SI(Var::DCN));
  result.passes = n;
  double m = env.SI(Var::kwd) / 100;
  double D = env.SI(Var::D);
  double Wd = env.SI(Var::Wd);
  double Ws = env.SI(Var::Ws);
  double Wc = env.SI(Var::Wc);
  double x = D / 2 - (Wd + Ws);
  double r = D / 2 - Wc;
  TrayLayoutMM& layout = env.layout;
  layout.Wc = Wc * 1000;
  layout.Ws = Ws * 1000;
  layout.Wd = Wd * 1000;
  layout.R = D / 2 * 1000;
  layout.r = r * 1000;
  layout.x = x * 1000;
  // Calming zones, edge zones and downcomers that meet or overlap leave no active area; the
  // pass stops on that with a message rather than on the inverse sine.
  if (!(r > 0) || x <= -r) {
    SetFormula(env.F(Var::Aa), 0);
    return result;
  }
  double Aa = 2 * (x * Sqrt(r * r - x * x) + r * r * Asin(x / r));

  if (n > 1) {
    // The central downcomer's half-area equals one side downcomer's area.
    double sideTerm = ChordTerm(m);
    auto mismatch = [&](double y) { return sideTerm - (kPi / 2 - ChordTerm(y)); };
    double y = DampedNewton(mismatch, 0.9, "中心降液管宽度");
    double Wdc = RoundTo2mm(Sqrt(1 - y * y) * D);
    layout.Wdc = Wdc * 1000;
    if (SetFormula(env.F(Var::Wdc), Wdc)) {
      result.restart = true;
      return result;
    }
    double w2 = Wdc / 2 + Ws;
    // The central downcomer and its calming zones cover the perforated region across: the
    // strip's area has no meaning, and the tray no active area.
    if (!(w2 < r)) {
      result.noRoom = true;
      return result;
    }
    double strip = r * r * Asin(w2 / r) + w2 * Sqrt(r * r - w2 * w2);
    Aa -= (n - 1) * strip;
    if (n == 4) {
      PlaceSideDowncomers(layout, D, m, Wc);
      if (SetFormula(env.F(Var::Wd1), layout.Wd1 / 1000) ||
          SetFormula(env.F(Var::l1), layout.l1 / 1000)) {
        result.restart = true;
        return result;
      }
    }
  }
  SetFormula(env.F(Var::Aa), Aa);
  return result;
}

}  // namespace kolvane
