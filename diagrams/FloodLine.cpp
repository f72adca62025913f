#include "diagrams/FloodLine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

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

namespace {

// The operating line's distance below the flooding line at which the damped search stops, m3/s.
constexpr double kCrossingBand = 1e-4;

// The flooding load iterated to its fixed point, not only to the line's step tolerance: the
// root finder needs a function of L alone, not of where each iteration started.
double SettledFloodLoad(const FloodInputs& in, const FloodConstants& k, double L, double V0,
                        double& floodFactor) {
  double V = V0;
  for (int round = 0; round < 50; ++round) {
    const double before = V;
    V = FloodLoadWith(in, k, L, V, floodFactor);
    if (std::fabs(V - before) <= 1e-14 * std::fabs(V)) break;
  }
  return V;
}

struct Crossing {
  double L = 0, V = 0, floodFactor = 0;
};

// The damped search starts at Lmax and, while the operating line lies above the flooding line
// there, walks down it until the two come within kCrossingBand: it ends where
// V(L) − r·L = −kCrossingBand first holds below Lmax. That point, found by bisection and secant
// steps on the settled line between the grid points that bracket it, in a handful of loads
// instead of hundreds. Nothing when the crossing is not of that kind (beyond Lmax, below Lmin,
// within the band at Lmax) or a load on the way fails: the damped search then runs as it is.
std::optional<Crossing> CrossingInsideGrid(const FloodInputs& in, const FloodConstants& k, double r,
                                           const DiagramData& data) {
  auto gridD = [&](int i) {
    return data[kFloodVapour + i] / 3600 - r * GridLiquidLoad(in.lmin, in.lmax, i);
  };
  // The search starts from the grid's last point, where the damped search starts.
  if (!(gridD(kDiagramGridPoints - 1) < -kCrossingBand)) return std::nullopt;
  int upper = kDiagramGridPoints - 1;
  while (upper > 0 && gridD(upper - 1) < -kCrossingBand)
    --upper;
  if (upper == 0) return std::nullopt;
  try {
    double ff = 0;
    double hiL = GridLiquidLoad(in.lmin, in.lmax, upper);
    double loL = GridLiquidLoad(in.lmin, in.lmax, upper - 1);
    double hiV = SettledFloodLoad(in, k, hiL, data[kFloodVapour + upper] / 3600, ff);
    double loV = SettledFloodLoad(in, k, loL, data[kFloodVapour + upper - 1] / 3600, ff);
    double hiG = hiV - r * hiL + kCrossingBand;  // below zero
    double loG = loV - r * loL + kCrossingBand;  // at or above zero
    if (!(hiG < 0 && loG >= 0)) return std::nullopt;
    // Regula falsi with the Illinois step, bisecting when it stalls: it keeps the bracket.
    double L = hiL, V = hiV;
    int stalledSide = 0;
    for (int step = 0; step < 200; ++step) {
      double t = loG / (loG - hiG);
      if (!(t > 0 && t < 1)) t = 0.5;
      L = loL + t * (hiL - loL);
      V = SettledFloodLoad(in, k, L, t < 0.5 ? loV : hiV, ff);
      const double g = V - r * L + kCrossingBand;
      if (g == 0 || hiL - loL <= 1e-15 * hiL) break;
      if (g < 0) {
        hiL = L, hiV = V, hiG = g;
        if (stalledSide == -1) loG /= 2;
        stalledSide = -1;
      } else {
        loL = L, loV = V, loG = g;
        if (stalledSide == 1) hiG /= 2;
        stalledSide = 1;
      }
      if (std::fabs(g) <= 1e-10 * std::max(1.0, std::fabs(V))) break;
    }
    // The damped search's last load, at its own step tolerance from the settled line, and its
    // percent of flood; its liquid load is one damped step further on.
    Crossing c;
    c.V = FloodLoadWith(in, k, L, V, c.floodFactor);
    c.L = L + 0.01 * (c.V - r * L) / (r + 2);
    if (!std::isfinite(c.L) || !std::isfinite(c.V) || !std::isfinite(c.floodFactor))
      return std::nullopt;
    return c;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The search as the method gives it: damped steps along the operating line towards its crossing
// with the flooding line; a crossing beyond Lmax makes every run overshoot and restart from Lmin.
// A run that starts as the one before it did goes as it did, so once one does, the runs left
// would only repeat it and are counted, not taken.
template <class Flood>
void DampedCrossingSearch(const FloodInputs& in, double r, double& L, double& V,
                          const DiagramData& data, bool skipRepeatedRuns, Flood&& flood) {
  int restarts = 0;
  double runStart = std::numeric_limits<double>::quiet_NaN();
  int runBegan = 0;
  for (int step = 0; step < kFloodSearchMaxSteps; ++step) {
    double d = V - r * L;
    double next = L + 0.01 * d / (r + 2);
    if (!std::isfinite(next)) break;
    L = next;
    if (L <= in.lmax && std::fabs(d) > kCrossingBand) {
      flood(L, V, kFloodCrossLiquid, kFloodCrossVapour);
      continue;
    }
    ++restarts;
    if ((L <= in.lmax && data[kFloodCrossLiquid] >= 0) || restarts >= kFloodSearchMaxRestarts) {
      break;
    }
    // The run about to start depends only on the load it starts from: the same load as the
    // run before, and every run after this one ends as that run did, unless the step limit
    // would end one of them halfway.
    const long long runSteps = step - runBegan + 1;
    const long long stepsLeft =
        static_cast<long long>(kFloodSearchMaxRestarts - restarts + 1) * runSteps;
    if (skipRepeatedRuns && SameBits(V, runStart) && step + stepsLeft < kFloodSearchMaxSteps) break;
    runStart = V;
    runBegan = step + 1;
    L = in.lmin;
    flood(L, V, kFloodCrossLiquid, kFloodCrossVapour);
  }
}

}  // namespace

void BFloodcurveClick(CalcEnv& env, DiagramData& data, FloodLineMemo* memo, CrossingSearch search) {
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

  // Where the crossing lies inside the grid, it is found by a root finder on the line as the
  // damped search below would end on it; otherwise the damped search runs, with runs beyond Lmax
  // that repeat the last one left out.
  double L = in.lmax;
  std::optional<Crossing> found;
  if (search == CrossingSearch::Fast) found = CrossingInsideGrid(in, constants, r, data);
  if (found) {
    L = found->L;
    V = found->V;
    floodFactor = found->floodFactor;
  } else {
    DampedCrossingSearch(in, r, L, V, data, search == CrossingSearch::Fast, flood);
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
