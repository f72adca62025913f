#include "core/PlausibleRanges.h"

#include <algorithm>

#include "core/CalcErrors.h"
#include "core/Numbers.h"

namespace kolvane {

namespace {

// The unit an engineer reads each quantity in, as the design checks write theirs.
struct Shown {
  double perSI;
  const char* unit;
};
constexpr Shown kMetres{1, "m"};
constexpr Shown kMillimetres{1000, "mm"};
constexpr Shown kDensity{1, "kg/m3"};
constexpr Shown kMilliNewtonPerMetre{1000, "mN/m"};
constexpr Shown kCubicMetresPerHour{3600, "m3/h"};
constexpr Shown kMetresPerSecond{1, "m/s"};

struct Checked {
  Var var;
  PlausibleRange range;
  Shown shown;
};

// Inputs first, in the order of the window's groups, then the results.
constexpr Checked kChecked[] = {
    {Var::Vs, kPlausibleVapourLoad, kCubicMetresPerHour},
    {Var::Denv, kPlausibleVapourDensity, kDensity},
    {Var::Ls, kPlausibleLiquidLoad, kCubicMetresPerHour},
    {Var::Denl, kPlausibleLiquidDensity, kDensity},
    {Var::Sl, kPlausibleSurfaceTension, kMilliNewtonPerMetre},
    {Var::HT, kPlausibleTraySpacing, kMillimetres},
    {Var::Hw, kPlausibleWeirHeight, kMillimetres},
    {Var::Do, kPlausibleHoleDiameter, kMillimetres},
    {Var::D, kPlausibleDiameter, kMetres},
    {Var::Ur, kPlausibleVapourVelocity, kMetresPerSecond},
};

// Four digits, as the design checks write them.
std::string Num(double v) {
  return FormatGeneral(v, 4, 0);
}

std::string InUnit(double si, Shown shown) {
  return Num(si * shown.perSI) + " " + shown.unit;
}

bool Outside(const CalcEnv& env, const Checked& c) {
  const TEditD& f = env.F(c.var);
  if (!f.Enabled() || !f.HoldsNumber()) return false;
  const double v = f.ValueSI();
  return !(v >= c.range.lo && v <= c.range.hi);
}

}  // namespace

std::vector<std::string> ImplausibleValues(const CalcEnv& env) {
  std::vector<std::string> lines;
  auto has = [&](Var v) { return env.F(v).Enabled() && env.F(v).HoldsNumber(); };
  for (const Checked& c : kChecked) {
    if (!Outside(env, c)) continue;
    const double v = env.SI(c.var);
    lines.push_back("设计校核: " + FieldName(env.F(c.var)) + " " + InUnit(v, c.shown) +
                    " 超出可信范围 " + Num(c.range.lo * c.shown.perSI) + "～" +
                    Num(c.range.hi * c.shown.perSI) + " " + c.shown.unit);
  }
  if (has(Var::Denv) && has(Var::Denl) && !(env.SI(Var::Denv) < env.SI(Var::Denl))) {
    lines.push_back("设计校核: " + FieldName(env.F(Var::Denv)) + " " +
                    InUnit(env.SI(Var::Denv), kDensity) + " 不低于" + FieldName(env.F(Var::Denl)) +
                    " " + InUnit(env.SI(Var::Denl), kDensity) + ": 气相不会比液相更密");
  }
  if (has(Var::Ls) && has(Var::Lw) && has(Var::DCN) && env.SI(Var::Lw) > 0) {
    // Each pass's share of the liquid goes over its own outlet weir.
    const int passes = RoundedPasses(env.SI(Var::DCN));
    const double load = env.SI(Var::Ls) / (std::max(passes, 1) * env.SI(Var::Lw));
    if (load > kPlausibleMaxWeirLoad) {
      lines.push_back("设计校核: 堰负荷(" + FieldName(env.F(Var::Ls)) + " / " +
                      FieldName(env.F(Var::DCN)) + " / " + FieldName(env.F(Var::Lw)) + ") " +
                      Num(3600 * load) + " m3/(m·h) 超出可信上限 " +
                      Num(3600 * kPlausibleMaxWeirLoad) + " m3/(m·h)");
    }
  }
  return lines;
}

bool OutsidePlausibleRange(const CalcEnv& env, const TEditD& field) {
  for (const Checked& c : kChecked)
    if (&env.F(c.var) == &field) return Outside(env, c);
  return false;
}

}  // namespace kolvane
