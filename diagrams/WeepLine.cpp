#include "diagrams/WeepLine.h"

#include <cmath>
#include <functional>

#include "core/CheckedMath.h"
#include "core/RelationSolver.h"
#include "core/TrayTypePass.h"

namespace kolvane {

namespace {

// The grid of the flooding line, but the first load above the design liquid load becomes the
// design load, so the drawing can mark where the design weeps. `vapour` gives m3/h.
void WeepGrid(DiagramData& data, double lmin, double lmax, double Ls,
              const std::function<double(double)>& vapour) {
  for (int i = 0; i < kDiagramGridPoints; ++i) {
    double L = GridLiquidLoad(lmin, lmax, i);
    if (L > Ls && data.weepPointIndex < 0) {
      L = Ls;
      data.weepPointIndex = i;
    }
    data[kGridLiquid + i] = 3600 * L;
    data[kWeepVapour + i] = Finite(vapour(L));
  }
}

bool ValveInputsFilled(const CalcEnv& env) {
  return AllFilled(env, kValveWeepInputs);
}

// Valves and slant holes weep at one F-factor whatever the liquid load: a horizontal line.
bool HorizontalWeepLine(CalcEnv& env, DiagramData& data, int type) {
  if (!ValveInputsFilled(env)) return false;
  double d0 = env.SI(Var::Do);
  double F0w =
      type == kSlantHole ? 8 * Sqrt(env.SI(Var::Denl) / 1000) : ValveWeepFFactor(env, type, d0);
  double Vs = env.SI(Var::Vs), Ls = env.SI(Var::Ls);
  double n = env.SI(Var::n), rhoV = env.SI(Var::Denv);
  double lmin = env.SI(Var::LMin), lmax = env.SI(Var::LMax);
  double r = Vs / Ls;
  double Vw = Finite(kPi * d0 * d0 / 4 * n * F0w / Sqrt(rhoV));
  WeepGrid(data, lmin, lmax, Ls, [&](double) { return 3600 * Vw; });
  data[kWeepCrossLiquid] = Finite(3600 * Vw / r);
  data[kWeepCrossVapour] = 3600 * Vw;
  return true;
}

bool TrapezoidWeepLine(CalcEnv& env, DiagramData& data, int type) {
  if (!AllFilled(env, kTrapezoidWeepInputs)) {
    return false;
  }
  TrapezoidWeepInputs in;
  in.trayType = type;
  in.n = env.SI(Var::n);
  in.d0 = env.SI(Var::Do);
  in.lw = env.SI(Var::Lw);
  in.D = env.SI(Var::D);
  in.hw = env.SI(Var::Hw);
  in.rhoV = env.SI(Var::Denv);
  in.passes = env.SI(Var::DCN);
  double Vs = env.SI(Var::Vs), Ls = env.SI(Var::Ls);
  double lmin = env.SI(Var::LMin), lmax = env.SI(Var::LMax);
  double r = Vs / Ls;
  WeepGrid(data, lmin, lmax, Ls, [&](double L) { return Finite(TrapezoidWeepLoad(in, L)); });

  // Secant on W(u) - 3600 r u; a step that is not finite stops it at the last liquid load.
  auto g = [&](double u) { return TrapezoidWeepLoad(in, u) - 3600 * r * u; };
  const double h = 1e-8;
  double u = (Ls + lmin) / 2;
  for (int step = 0; step < kWeepSecantMaxIterations; ++step) {
    double g1 = g(u);
    double g2 = g(u + h);
    double c = h * g1 / (g2 - g1);
    if (!std::isfinite(c)) break;
    u -= c;
    if (std::fabs(c) < 1e-5) break;
  }
  data[kWeepCrossLiquid] = Finite(3600 * u);
  data[kWeepCrossVapour] = Finite(3600 * r * u);
  return true;
}

bool SieveWeepLine(CalcEnv& env, DiagramData& data, int type) {
  if (!AllFilled(env, kSieveWeepInputs)) {
    return false;
  }
  SieveWeepInputs in;
  in.trayType = type;
  in.kfa = env.SI(Var::kfa);
  in.D = env.SI(Var::D);
  in.rhoV = env.SI(Var::Denv);
  in.rhoL = env.SI(Var::Denl);
  in.hw = env.SI(Var::Hw);
  in.lw = env.SI(Var::Lw);
  in.d0 = env.SI(Var::Do);
  in.n = env.SI(Var::n);
  in.delta = env.SI(Var::TT);
  if (type == kGuidedSieve) in.F1 = env.SI(Var::F1);
  double Vs = env.SI(Var::Vs), Ls = env.SI(Var::Ls);
  double lmin = env.SI(Var::LMin), lmax = env.SI(Var::LMax);
  double r = Vs / Ls;
  WeepGrid(data, lmin, lmax, Ls, [&](double L) { return 3600 * WeepLoad(in, L, r * L); });

  // Along the operating line: each step takes the liquid load of the last weeping load.
  double V = r * lmin;
  double L = lmin;
  for (int step = 0; step < kWeepMaxIterations; ++step) {
    double Vprev = V;
    L = V / r;
    V = WeepStep(in, L, V);
    if (Finite(std::fabs(V - Vprev) / Vprev) < 0.001) break;
  }
  data[kWeepCrossLiquid] = Finite(3600 * L);
  data[kWeepCrossVapour] = 3600 * V;
  return true;
}

}  // namespace

double WeepStep(const SieveWeepInputs& in, double L, double V) {
  double AT = kPi * in.D * in.D / 4;
  double Lm = (in.D + in.lw) / 2;
  double ua = V / ((1 - 0.01 * in.kfa) * AT);
  double Fa = ua * Sqrt(in.rhoV);
  double hL = 0.725 * in.hw + 0.0061 - 0.006 * Fa + 1.23 * L / Lm;
  double hSigma = 2.01766 * hL * hL + 0.0767671 * hL + 0.00499909;
  double phi = in.n * in.d0 * in.d0 / ((1 - 0.01 * in.kfa) * in.D * in.D);
  double C0 = OrificeCoefficient(phi, in.delta / in.d0);
  if (in.trayType == kGuidedSieve) C0 *= 1 + 0.145 * in.F1 * 0.01;
  double u0w = C0 * Sqrt(Finite(19.6 * hSigma * in.rhoL / in.rhoV));
  return Finite(kPi * in.n * in.d0 * in.d0 / 4 * u0w);
}

double WeepLoad(const SieveWeepInputs& in, double L, double V0) {
  double V = V0;
  for (int step = 0; step < kWeepMaxIterations; ++step) {
    double Vprev = V;
    V = WeepStep(in, L, V);
    if (Finite(std::fabs(V - Vprev) / Vprev) < 0.001) break;
  }
  return V;
}

double TrapezoidWeepLoad(const TrapezoidWeepInputs& in, double L) {
  double A0 = kPi * in.n * in.d0 * in.d0 / 4;
  double w = 7200 * L / (in.lw + in.D) / in.passes;
  if (in.trayType == kTrapezoidGuidedValve) {
    return 18240 * A0 * std::pow(in.hw, 0.5484) * std::pow(w, 0.1609) * std::pow(in.rhoV, -0.5);
  }
  return 61250 * A0 * std::pow(in.hw, 0.8162) * std::pow(w, 0.4338) * std::pow(in.rhoV, -0.5);
}

double ValveWeepFFactor(const CalcEnv& env, int trayType, double d0) {
  if (trayType == kFixedValve) {
    const char* key = d0 < 0.02      ? "20固阀漏液动能因子"
                      : d0 < 0.03001 ? "30固阀漏液动能因子"
                                     : "60固阀漏液动能因子";
    return env.settings.DefaultNumber(key);
  }
  bool light = env.form.ValveWeight().ItemIndex() == 1;
  double F0w = env.settings.DefaultNumber(light ? "轻阀漏液动能因子" : "重阀漏液动能因子");
  // ADV valves weep at half the F-factor of float valves.
  return trayType == kAdv ? F0w / 2 : F0w;
}

std::span<const Var> WeepLineInputs(int trayType) {
  switch (trayType) {
    case kFloatValve:
    case kAdv:
    case kFixedValve:
    case kSlantHole:
      return kValveWeepInputs;
    case kTrapezoidGuidedValve:
    case kSlantHoleTrapezoidValve:
      return kTrapezoidWeepInputs;
    case kSieve:
    case kGuidedSieve:
      return kSieveWeepInputs;
    default:
      return {};
  }
}

void BFallcurveClick(CalcEnv& env, DiagramData& data) {
  env.resultsValid = false;
  int type = env.TrayType();
  bool done = false;
  switch (type) {
    case kFloatValve:
    case kAdv:
    case kFixedValve:
    case kSlantHole:
      done = HorizontalWeepLine(env, data, type);
      break;
    case kTrapezoidGuidedValve:
    case kSlantHoleTrapezoidValve:
      done = TrapezoidWeepLine(env, data, type);
      break;
    case kSieve:
    case kGuidedSieve:
      done = SieveWeepLine(env, data, type);
      break;
    default:
      break;
  }
  env.resultsValid = done;
}

}  // namespace kolvane
