#pragma once
// The flooding line: the vapour load at which the liquid backed up in the downcomer reaches the
// froth height the tray spacing allows, over the 21 grid liquid loads, and its crossing with the
// operating line.
#include <array>
#include <stdexcept>

#include "core/Calculation.h"
#include "diagrams/DiagramData.h"

namespace kolvane {

// The downcomer floods on the liquid alone at this liquid load; its messages are already written.
class EDowncomerFlooded : public std::runtime_error {
 public:
  EDowncomerFlooded() : std::runtime_error("downcomer flooding") {}
};

// The field values the flooding line reads, in SI, read once per run.
struct FloodInputs {
  int trayType = 0;
  double hw = 0, lw = 0, kwd = 0, hn = 0, ho = 0, kfa = 0, D = 0;
  double rhoV = 0, rhoL = 0, d0 = 0, n = 0, u0 = 0, kb = 0, HT = 0, delta = 0;
  double lmin = 0, lmax = 0, Vs = 0, Ls = 0;
  double F1 = 0;  // guided sieve only
  // Derived once: hole F-factor at the design point, plate thickness over hole diameter,
  // column area.
  double F0 = 0, deltaOverD0 = 0, AT = 0;
};

// Reads the inputs; EConvertError for an empty or non-numeric field.
FloodInputs ReadFloodInputs(const CalcEnv& env);

// Dry-tray orifice coefficient of the flooding line by tray type.
double FloodOrificeCoefficient(const FloodInputs& in);

// Vapour load (m3/s) on the flooding line at liquid load L (m3/s), iterated from V0 (m3/s).
// `floodFactor` takes the downcomer's percent of flood at every step that gets that far.
// Downcomer flooding on the liquid alone raises EDowncomerFlooded; an arithmetic fault
// raises EMathError.
double FloodLoad(const FloodInputs& in, double L, double V0, double& floodFactor);

// The line found for the last inputs: the line is a function of its inputs alone, and a pass on a
// settled case paints the same inputs again.
struct FloodLineMemo {
  bool valid = false;
  FloodInputs in;
  DiagramData data;  // the entries the line writes
  double floodFactor = 0;
  double floodedFrom = 0;
};

// Fills the grid liquid loads, the flooding loads and their crossing with the operating line;
// resets weepPointIndex. FaFD gets the percent of flood of the last step taken, written once. With
// inputs missing nothing is computed and resultsValid ends true. With a memo of the same inputs
// the line is taken from it, with the same writes, messages and fields.
// How the crossing with the operating line is found: by a root finder where it lies inside the
// grid, and elsewhere by the method's damped steps without the runs that only repeat the one
// before; or by the damped steps alone, every run taken. The two end within the damped search's
// band of the same point, at the same point when the crossing lies beyond the grid; the second
// is there to compare with.
enum class CrossingSearch { Fast, DampedOnly };
void BFloodcurveClick(CalcEnv& env, DiagramData& data, FloodLineMemo* memo = nullptr,
                      CrossingSearch search = CrossingSearch::Fast);

// The fields the flooding line is computed from: without any of them the line is not drawn, and a
// fault in it names the one at fault among them.
inline constexpr std::array kFloodLineInputs{Var::Hw, Var::Vs, Var::Denv, Var::Denl, Var::LMin,
                                             Var::Lw, Var::Hn, Var::Ho,   Var::kfa,  Var::D,
                                             Var::n,  Var::Uo, Var::kb,   Var::HT,   Var::TT};

// Far beyond what a settling iteration needs; the last value is kept.
inline constexpr int kFloodLoadMaxIterations = 1000;
// Steps of the crossing search, over all its restarts: random cases need at most some 35000,
// and a paint must not freeze the window for long.
inline constexpr int kFloodSearchMaxSteps = 200000;
inline constexpr int kFloodSearchMaxRestarts = 100;

}  // namespace kolvane
