#include "diagrams/OperatingLine.h"

#include <algorithm>
#include <cmath>

#include "core/RelationSolver.h"

namespace kolvane {

double UpperOperatingLimit(const DiagramData& data, double Vs, double slope,
                           const std::function<double(double)>& entrainment) {
  const double lastGrid = data[kGridLiquid + kDiagramGridPoints - 1];
  double V = 3600 * Vs;
  double previous = V;
  for (int step = 0; step < kUpperLimitMaxIterations; ++step) {
    double next = entrainment(V / slope);
    if (!std::isfinite(next)) return lastGrid;
    V = next;
    bool settled = std::fabs(V - previous) / previous < 0.001;
    previous = V;
    if (settled) break;
  }
  return std::min({V / slope, lastGrid, data[kFloodCrossLiquid]});
}

OperatingLine ComputeOperatingLine(CalcEnv& env, const DiagramData& data,
                                   const std::function<double(double)>& entrainment) {
  OperatingLine line;
  const double Vs = env.SI(Var::Vs);
  const double Ls = env.SI(Var::Ls);
  const double r = line.slope = Vs / Ls;
  line.design = {3600 * Ls, 3600 * Vs};

  // A fallen-back limit is drawn and reported like any other.
  double lUp = UpperOperatingLimit(data, Vs, r, entrainment);
  line.upper = {lUp, r * lUp};
  line.floodCrossing = {data[kFloodCrossLiquid], data[kFloodCrossVapour]};
  line.dottedExtension = data[kFloodCrossLiquid] > lUp &&
                         data[kFloodCrossLiquid] < data[kGridLiquid + kDiagramGridPoints - 1];
  line.upperPercent = line.upper.V / 3600 / Vs * 100;
  SetFormula(env.F(Var::OsU), line.upperPercent);

  // Below the weeping line the lower limit moves up the operating line to the crossing.
  double lLo = 3600 * env.SI(Var::LMin);
  double vLo = r * lLo;
  if (vLo < data[kWeepCrossVapour]) {
    lLo = data[kWeepCrossLiquid];
    vLo = data[kWeepCrossVapour];
  }
  line.lower = {lLo, vLo};
  line.lowerPercent = vLo / 3600 / Vs * 100;
  SetFormula(env.F(Var::OsD), line.lowerPercent);

  const int k = data.weepPointIndex;
  if (k >= 0 && k < kDiagramGridPoints) {
    line.hasWeepPoint = true;
    line.weepPoint = {data[kGridLiquid + k], data[kWeepVapour + k]};
    double ratio = data[kWeepVapour + k] / 3600 / Vs;
    line.weepPercent = 10 * ratio * ratio;
    SetFormula(env.F(Var::Fall), line.weepPercent);
  } else {
    env.F(Var::Fall).SetText("");  // no weeping point: a rate from an earlier case must go
  }
  return line;
}

}  // namespace kolvane
