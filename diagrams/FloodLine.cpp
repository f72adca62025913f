#include "diagrams/FloodLine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/CheckedMath.h"
#include "core/CommonPass.h"
#include "core/RelationSolver.h"
#include "core/TrayTypePass.h"

namespace kolvane {

FloodInputs ReadFloodInputs(const CalcEnv& env) {
  FloodInputs in;
  in.trayType = env.TrayType();
  in.hw = env.SI(Var::Hw);
  in.lw = env.SI(Var::Lw);
  in.kwd = env.SI(Var::kwd);
  in.hn = env.SI(Var::Hn);
  in.ho = env.SI(Var::Ho);
  in.kfa = env.SI(Var::kfa);
  in.D = env.SI(Var::D);
  in.rhoV = env.SI(Var::Denv);
  in.rhoL = env.SI(Var::Denl);
  in.d0 = env.SI(Var::Do);
  in.n = env.SI(Var::n);
  in.u0 = env.SI(Var::Uo);
  in.kb = env.SI(Var::kb);
  in.HT = env.SI(Var::HT);
  in.delta = env.SI(Var::TT);
  in.lmin = env.SI(Var::LMin);
  in.lmax = env.SI(Var::LMax);
  in.Vs = env.SI(Var::Vs);
  in.Ls = env.SI(Var::Ls);
  // Only the guided sieve has the field enabled; elsewhere it may be empty.
  if (in.trayType == kGuidedSieve) in.F1 = env.SI(Var::F1);
  in.F0 = in.u0 * std::sqrt(in.rhoV);
  in.deltaOverD0 = in.delta / in.d0;
  in.AT = kPi * in.D * in.D / 4;
  return in;
}

double FloodOrificeCoefficient(const FloodInputs& in) {
  double phi = in.n * in.d0 * in.d0 / ((1 - in.kfa / 100) * in.D * in.D);
  switch (in.trayType) {
    case kSieve:
      return OrificeCoefficient(phi, in.deltaOverD0);
    case kGuidedSieve:
      return OrificeCoefficient(phi, in.deltaOverD0) * (1 + 0.145 * in.F1 * 0.01);
    case kFloatValve:
      return 0.433;
    case kFixedValve:
      return -200 * in.d0 * in.d0 + 15 * in.d0 + 0.35;
    case kSlantHole:
      return 0.69;
    case kTrapezoidGuidedValve:
      return Pow(in.F0, 0.255) / 4.155;
    case kSlantHoleTrapezoidValve:
      return Sqrt(Pow(in.F0, 0.843) / 28.918);
    default:
      return 0.433 * Sqrt((in.F0 + 3.5) / in.F0);
  }
}

namespace {

// What every flooding load of a line needs of the tray alone, worked out once for the line by the
// same operations, unchecked: a part that is no number fails each load's first step, as it did
// when every load worked it out.
struct FloodConstants {
  double lw25 = 0;     // lw^2.5
  double kwdTerm = 0;  // kwd^-0.123192
  double C0 = 0;
  bool C0Valid = false;
};

FloodConstants FloodConstantsOf(const FloodInputs& in) {
  FloodConstants k;
  k.lw25 = std::pow(in.lw, 2.5);
  k.kwdTerm = std::pow(in.kwd, -0.123192);
  try {
    k.C0 = Finite(FloodOrificeCoefficient(in));
    k.C0Valid = true;
  } catch (const EMathError&) {
  }
  return k;
}

double FloodLoadWith(const FloodInputs& in, const FloodConstants& k, double L, double V0,
                     double& floodFactor) {
  if (std::isnan(k.lw25) || std::isnan(k.kwdTerm) || !k.C0Valid) InvalidOperation();
  // Only the vapour load changes from step to step: what follows from the liquid load is worked
  // out once, by the same operations, so the steps give the same numbers.
  const double sqrtRhoV = Sqrt(in.rhoV);
  // The flooding line takes weirs with notches below 0.1 mm as plain, unlike the pass.
  const double E = Finite(0.948157 * Pow(3600 * L / k.lw25, 0.0229343) * k.kwdTerm);
  const double how = Finite(in.hn < 1e-4 ? 0.6671 * E * Pow(L / in.lw, 2.0 / 3.0)
                                         : 1.17 * Pow(L * in.hn / in.lw, 0.4));
  const double H = Finite(in.rhoL / (in.rhoL - in.rhoV));
  const double clearance = Finite(L / (in.lw * in.ho));
  const double downcomer = Finite(L / (0.01 * in.kfa * in.AT));
  const double Hmax = (in.HT + in.hw) * in.kb;
  double V = V0;
  for (int step = 0; step < kFloodLoadMaxIterations; ++step) {
    double Vprev = V;
    double ua = Finite(V / ((1 - 0.01 * in.kfa) * in.AT));
    double Fa = ua * sqrtRhoV;
    double beta =
        Fa < 3 ? -0.0377778 * Fa * Fa * Fa + 0.256667 * Fa * Fa - 0.574603 * Fa + 1.00095 : 0.57;
    double Hd = Finite(0.153 * H * clearance * clearance +
                       H * (beta + 1 - 2 * in.rhoV / in.rhoL) * (how + in.hw) +
                       0.1 * H * downcomer * downcomer);
    if (Hmax - Hd < 1e-4) throw EDowncomerFlooded();
    floodFactor = Hd / (in.kb * (in.HT + in.hw)) * 100;
    V = Finite(k.C0 * (kPi * in.n * in.d0 * in.d0 / 4) *
               Sqrt((Hmax - Hd) * 19.6 * (in.rhoL / in.rhoV) * (in.rhoL - in.rhoV) / in.rhoL));
    if (Finite(std::fabs(V - Vprev) / Vprev) <= 0.001) break;
  }
  return V;
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::bit_cast<std::array<unsigned char, sizeof(T)>>(a) ==
         std::bit_cast<std::array<unsigned char, sizeof(T)>>(b);
}

// Equal to the bit: the line is a function of these alone.
bool SameFloodInputs(const FloodInputs& a, const FloodInputs& b) {
  static_assert(sizeof(FloodInputs) == 24 * sizeof(double), "a new input belongs here");
  if (a.trayType != b.trayType) return false;
  for (auto member :
       {&FloodInputs::hw,   &FloodInputs::lw,          &FloodInputs::kwd,   &FloodInputs::hn,
        &FloodInputs::ho,   &FloodInputs::kfa,         &FloodInputs::D,     &FloodInputs::rhoV,
        &FloodInputs::rhoL, &FloodInputs::d0,          &FloodInputs::n,     &FloodInputs::u0,
        &FloodInputs::kb,   &FloodInputs::HT,          &FloodInputs::delta, &FloodInputs::lmin,
        &FloodInputs::lmax, &FloodInputs::Vs,          &FloodInputs::Ls,    &FloodInputs::F1,
        &FloodInputs::F0,   &FloodInputs::deltaOverD0, &FloodInputs::AT}) {
    if (!SameBits(a.*member, b.*member)) return false;
  }
  return true;
}

// The entries of DiagramData the flooding line writes.
template <class F>
void ForEachFloodEntry(F&& f) {
  for (int i = 0; i < kDiagramGridPoints; ++i) {
    f(kGridLiquid + i);
    f(kFloodVapour + i);
  }
  f(kFloodCrossLiquid);
  f(kFloodCrossVapour);
}

}  // namespace

double FloodLoad(const FloodInputs& in, double L, double V0, double& floodFactor) {
  return FloodLoadWith(in, FloodConstantsOf(in), L, V0, floodFactor);
}

namespace {

// What the line says once it is found: the percent of flood of its last step, and from which
// liquid load the downcomer floods on the liquid alone.
void FinishFloodLine(CalcEnv& env, double floodFactor, double floodedFrom) {
  if (std::isfinite(floodFactor)) SetFormula(env.F(Var::FaF), floodFactor);
  if (std::isfinite(floodedFrom)) {
    env.Message("液泛线: 液相负荷达到 " + FormatShown(3600 * floodedFrom) +
                " m3/h 时，降液管仅因液相即液泛");
  }
  env.resultsValid = true;
}

}  // namespace

void BFloodcurveClick(CalcEnv& env, DiagramData& data, FloodLineMemo* memo) {
  env.resultsValid = false;
  if (!AllFilled(env, kFloodLineInputs)) {
    // Missing inputs keep the last line and still let the weeping line and the drawing run.
    env.resultsValid = true;
    return;
  }
  data.weepPointIndex = -1;
  const FloodInputs in = ReadFloodInputs(env);
  if (memo && memo->valid && SameFloodInputs(memo->in, in)) {
    ForEachFloodEntry([&](int i) { data[i] = memo->data[i]; });
    FinishFloodLine(env, memo->floodFactor, memo->floodedFrom);
    return;
  }
  const FloodConstants constants = FloodConstantsOf(in);
  const double r = in.Vs / in.Ls;

  // The crossing search starts from the last load found; when no grid point had one, from the
  // operating line at the upper limit.
  double V = r * in.lmax;
  // Some 800 steps per line; the field, which the window redraws on each change, takes the last.
  double floodFactor = std::numeric_limits<double>::quiet_NaN();
  // A failed point lies at 1.5 Vs in m3/s, almost on the x axis: it shows the failure.
  // Loads whose downcomer floods on the liquid alone are said once, after the line: they are
  // part of the diagram, not a failure of the case.
  double floodedFrom = std::numeric_limits<double>::infinity();
  auto flood = [&](double L, double start, int liquidEntry, int vapourEntry) {
    data[liquidEntry] = 3600 * L;
    try {
      V = FloodLoadWith(in, constants, L, start, floodFactor);
      data[vapourEntry] = 3600 * V;
    } catch (const EDowncomerFlooded&) {
      floodedFrom = std::min(floodedFrom, L);
      data[vapourEntry] = 1.5 * in.Vs;
    } catch (const EMathError&) {
      data[vapourEntry] = 1.5 * in.Vs;
    }
  };

  // -1 tells the crossing search below that it has computed no point yet.
  data[kFloodCrossLiquid] = -1;
  data[kFloodCrossVapour] = -1;
  for (int i = 0; i < kDiagramGridPoints; ++i) {
    double L = GridLiquidLoad(in.lmin, in.lmax, i);
    flood(L, r * L, kGridLiquid + i, kFloodVapour + i);
  }

  // Damped steps along the operating line towards its crossing with the flooding line; a
  // crossing beyond Lmax makes every run overshoot and restart from Lmin.
  double L = in.lmax;
  int restarts = 0;
  for (int step = 0; step < kFloodSearchMaxSteps; ++step) {
    double d = V - r * L;
    double next = L + 0.01 * d / (r + 2);
    if (!std::isfinite(next)) break;
    L = next;
    if (L <= in.lmax && std::fabs(d) > 1e-4) {
      flood(L, V, kFloodCrossLiquid, kFloodCrossVapour);
      continue;
    }
    ++restarts;
    if ((L <= in.lmax && data[kFloodCrossLiquid] >= 0) || restarts >= kFloodSearchMaxRestarts) {
      break;
    }
    L = in.lmin;
    flood(L, V, kFloodCrossLiquid, kFloodCrossVapour);
  }
  data[kFloodCrossLiquid] = 3600 * L;
  data[kFloodCrossVapour] = 3600 * V;
  if (memo) {
    memo->valid = true;
    memo->in = in;
    ForEachFloodEntry([&](int i) { memo->data[i] = data[i]; });
    memo->floodFactor = floodFactor;
    memo->floodedFrom = floodedFrom;
  }
  FinishFloodLine(env, floodFactor, floodedFrom);
}

}  // namespace kolvane
