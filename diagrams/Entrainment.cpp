#include "diagrams/Entrainment.h"

#include <algorithm>
#include <cmath>

#include "core/CheckedMath.h"
#include "core/TrayTypePass.h"

namespace kolvane {

namespace {

bool IsValveLimit(int type) {
  return type == kFloatValve || type == kAdv;
}

}  // namespace

EntrainmentInputs ReadEntrainmentInputs(const CalcEnv& env) {
  EntrainmentInputs in;
  int type = in.trayType = env.TrayType();
  in.D = env.SI(Var::D);
  in.kfa = env.SI(Var::kfa);
  in.rhoV = env.SI(Var::Denv);
  in.rhoL = env.SI(Var::Denl);
  in.HT = env.SI(Var::HT);
  if (IsValveLimit(type)) {
    in.passes = env.SI(Var::DCN);
    in.Wd = env.SI(Var::Wd);
    // The central downcomer exists, and its field holds a value, only with two passes or more.
    if (in.passes >= 2) in.Wdc = env.SI(Var::Wdc);
    in.kb = env.SI(Var::kb);
    if (type == kAdv) {
      in.u0 = env.SI(Var::Uo);
      in.Vs = env.SI(Var::Vs);
    }
    return in;
  }
  in.lw = env.SI(Var::Lw);
  in.sigma = env.SI(Var::Sl);
  in.hw = env.SI(Var::Hw);
  if (type == kTrapezoidGuidedValve || type == kSlantHoleTrapezoidValve) {
    in.passes = env.SI(Var::DCN);
    in.n = env.SI(Var::n);
    in.d0 = env.SI(Var::Do);
    return in;
  }
  in.kwd = env.SI(Var::kwd);
  in.hn = env.SI(Var::Hn);
  if (type == kSlantHole) in.u0 = env.SI(Var::Uo);
  return in;
}

double EntrainmentLoad(const EntrainmentInputs& in, double liquid) {
  // These correlations were fitted and are kept in single precision.
  const float L = static_cast<float>(liquid);
  const float D = static_cast<float>(in.D), lw = static_cast<float>(in.lw);
  const float kfa = static_cast<float>(in.kfa), sigma = static_cast<float>(in.sigma);
  const float rhoL = static_cast<float>(in.rhoL), rhoV = static_cast<float>(in.rhoV);
  const float hw = static_cast<float>(in.hw), HT = static_cast<float>(in.HT);
  const float pi = static_cast<float>(kPi);
  const float AT = pi * D * D / 4;
  const float a = 1 - 0.01f * kfa;
  auto crest = [&] {
    const float kwd = static_cast<float>(in.kwd), hn = static_cast<float>(in.hn);
    float E = 0.948157f * std::pow(L / std::pow(lw, 2.5f), 0.0229343f) * std::pow(kwd, -0.123192f);
    return hn < 1e-5f ? 0.00284f * E * std::pow(L / lw, 2.0f / 3.0f)
                      : 1.17f * std::pow(L * hn / 3600 / lw, 0.4f);
  };
  auto trapezoid = [&](float c, float hwExp, float qExp, float sigmaExp) {
    const float n = static_cast<float>(in.n), d0 = static_cast<float>(in.d0);
    const float q = 2 * L / ((D + lw) * static_cast<float>(in.passes));
    const float A0 = pi * n * d0 * d0 / 4;
    return c * A0 * std::pow(hw, hwExp) * std::pow(q, qExp) * std::pow(rhoV, -0.5f) *
           std::pow(sigma, sigmaExp);
  };
  float V = 0;
  switch (in.trayType) {
    case kSieve:
      V = 76300 * AT * a * a * std::pow(sigma, 0.3125f) * (HT - 2.5f * (hw + crest()));
      break;
    case kGuidedSieve:
      V = 33900 * AT * a * a * std::pow(sigma, 1.0f / 3.0f) * (HT - 2.5f * (hw + crest())) *
          std::pow(rhoL / rhoV, 1.0f / 6.0f);
      break;
    case kFixedValve:
      V = 78100 * AT * a * a * std::pow(sigma, 0.3125f) * (HT - 2.5f * (hw + crest()));
      break;
    case kSlantHole: {
      const float F0 = static_cast<float>(in.u0) * std::sqrt(rhoV);
      V = 5880 * AT * a * a * std::pow(sigma, 2.0f / 19.0f) *
          std::pow((rhoL - rhoV) / rhoV, 7.0f / 19.0f) * (HT - 0.094f * F0 * (hw + crest()));
      break;
    }
    case kTrapezoidGuidedValve:
      V = trapezoid(1204000, 0.4286f, 0.1095f, 0.4762f);
      break;
    case kSlantHoleTrapezoidValve:
      V = trapezoid(1264000, 0.3767f, 0.09891f, 0.4733f);
      break;
    default:
      break;
  }
  return V;
}

double EntrainmentLoadValve(const EntrainmentInputs& in, double L) {
  double Z = in.passes < 2 ? in.D - 2 * in.Wd : (in.D - 2 * in.Wd - in.Wdc) / 2;
  double N = in.D <= 0.9 ? 70 : 81;
  double AT = kPi * in.D * in.D / 4;
  double Ab = AT * (1 - 0.02 * in.kfa);
  double K = 0.144899 * std::pow(in.rhoV, 0.0926456) * std::pow(in.HT, 0.447869);
  double density = std::sqrt((in.rhoL - in.rhoV) / in.rhoV);
  double V1 = density * (0.01 * N * Ab * in.kb * K - 1.36 * L * Z / 3600);
  double V2 = density * 0.0078 * N * AT * in.kb * K;
  float V = static_cast<float>(3600 * std::max(V1, V2));
  if (in.trayType == kAdv) {
    double F0 = in.u0 * std::sqrt(in.rhoV);
    V = static_cast<float>(V * std::pow(F0 * V / (3600 * in.Vs), 0.1));
  }
  return V;
}

double Entrainment(const EntrainmentInputs& in, double L) {
  return IsValveLimit(in.trayType) ? EntrainmentLoadValve(in, L) : EntrainmentLoad(in, L);
}

}  // namespace kolvane
