#pragma once
// The weeping line: the lowest vapour load at which the tray still holds its liquid, over the
// grid liquid loads (one of them replaced by the design liquid load, so that the design's
// weeping point can be marked), and its crossing with the operating line.
#include <array>
#include <span>

#include "core/Calculation.h"
#include "diagrams/DiagramData.h"

namespace kolvane {

// What the sieve and guided sieve weeping iteration reads, in SI.
struct SieveWeepInputs {
  int trayType = 0;
  double kfa = 0, D = 0, rhoV = 0, rhoL = 0, hw = 0, lw = 0, d0 = 0, n = 0, delta = 0;
  double F1 = 0;  // guided sieve only
};

// One step of the weeping iteration of sieve trays: the weeping vapour load (m3/s) at liquid
// load L (m3/s) when V (m3/s) flows through the tray.
double WeepStep(const SieveWeepInputs& in, double L, double V);

// The weeping vapour load (m3/s) of sieve and guided sieve trays at liquid load L (m3/s),
// iterated from V0. A value that is not finite raises EMathError.
double WeepLoad(const SieveWeepInputs& in, double L, double V0);

// Weeping load (m3/h) of the trapezoid valve trays (types 5 and 6) at liquid load L (m3/s).
struct TrapezoidWeepInputs {
  int trayType = 0;
  double n = 0, d0 = 0, lw = 0, D = 0, hw = 0, rhoV = 0, passes = 0;
};
double TrapezoidWeepLoad(const TrapezoidWeepInputs& in, double L);

// The F-factor below which valves weep, from the settings by tray type, valve weight and
// valve size; a setting that is no number raises EConvertError.
double ValveWeepFFactor(const CalcEnv& env, int trayType, double d0);

// Fills the weeping entries and weepPointIndex. resultsValid is set only when the tray type's
// inputs are complete and the computation ended.
void BFallcurveClick(CalcEnv& env, DiagramData& data);

// The fields each kind of weeping line is computed from: without any of them the line is not
// drawn, and a fault in it names the one at fault among them.
inline constexpr std::array kValveWeepInputs{Var::Vs,   Var::Ls,   Var::Do,  Var::n,
                                             Var::Denv, Var::LMin, Var::LMax};
inline constexpr std::array kTrapezoidWeepInputs{
    Var::n, Var::Do, Var::Lw, Var::Ls, Var::D, Var::kfa, Var::Hw, Var::Denv, Var::LMin, Var::LMax};
inline constexpr std::array kSieveWeepInputs{Var::LMin, Var::LMax, Var::kfa, Var::Denv, Var::Denl,
                                             Var::Hw,   Var::D,    Var::Lw,  Var::Do,   Var::n,
                                             Var::Ls,   Var::Vs,   Var::TT,  Var::Uo};
// Those of the weeping line of a tray type; empty for a type with none.
std::span<const Var> WeepLineInputs(int trayType);

inline constexpr int kWeepMaxIterations = 1000;
inline constexpr int kWeepSecantMaxIterations = 1000;

}  // namespace kolvane
