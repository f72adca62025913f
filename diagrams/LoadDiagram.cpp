#include "diagrams/LoadDiagram.h"

#include <algorithm>
#include <cmath>

#include "core/PassStops.h"
#include "diagrams/Entrainment.h"
#include "diagrams/FloodLine.h"
#include "diagrams/WeepLine.h"

namespace kolvane {

bool ComputeLoadDiagramLines(CalcEnv& env, DiagramData& data, FloodLineMemo* floodMemo) {
  if (env.diameterIterating) return false;
  // A fault in a line names the line and its inputs, as the pass's own steps do.
  if (env.resultsValid) {
    GuardedStep(env, Var::FaF, "负荷性能图的液泛线", kFloodLineInputs,
                [&] { BFloodcurveClick(env, data, floodMemo); });
  }
  if (env.resultsValid) {
    GuardedStep(env, Var::Fall, "负荷性能图的漏液线", WeepLineInputs(env.TrayType()),
                [&] { BFallcurveClick(env, data); });
  }
  // Limits read from lines that could not be computed would be those of an earlier case.
  if (!env.resultsValid) {
    for (Var v : {Var::OsU, Var::OsD, Var::Fall})
      env.F(v).SetText("");
  }
  return env.resultsValid;
}

LoadDiagramPlot PlanLoadDiagram(CalcEnv& env, const DiagramData& data) {
  LoadDiagramPlot plot;
  plot.title = env.form.TrayType().Text() + kLoadDiagramTitleSuffix;

  const EntrainmentInputs in = ReadEntrainmentInputs(env);
  plot.entrainment = [in](double L) { return Entrainment(in, L); };
  const auto& f = plot.entrainment;

  const double first = data[kGridLiquid], last = data[kGridLiquid + kDiagramGridPoints - 1];
  plot.xMax = last + 0.05 * (last - first);
  plot.xStep = (last - first) / 20;
  // An entrainment line undefined at the first grid load leaves the axis to the flooding line.
  const double atFirst = f(first);
  const double P =
      std::isfinite(atFirst) ? std::max(atFirst, data[kFloodVapour]) : data[kFloodVapour];
  const double lastFlood = data[kFloodVapour + kDiagramGridPoints - 1];
  plot.yMax = P + 0.05 * std::fabs(lastFlood - P);
  plot.yStep = (lastFlood - P) / 20;

  // The flooding line is drawn over the weeping grid's liquid loads.
  for (int i = 0; i < kDiagramGridPoints; ++i) {
    plot.flood[static_cast<size_t>(i)] = {data[kGridLiquid + i], data[kFloodVapour + i]};
    plot.weep[static_cast<size_t>(i)] = {data[kGridLiquid + i], data[kWeepVapour + i]};
  }
  plot.floodLabel = {data[kGridLiquid + 16], data[kFloodVapour + 16]};
  plot.weepLabel = {data[kGridLiquid + 12], data[kWeepVapour + 12]};
  plot.entrainmentLabel = {data[kGridLiquid + 4], f(data[kGridLiquid + 4])};
  plot.entrainmentFrom = first;
  plot.entrainmentTo = last;

  plot.operating =
      GuardedStep(env, Var::OsU, "负荷性能图的操作线", {Var::Vs, Var::Ls, Var::LMin, Var::LMax},
                  [&] { return ComputeOperatingLine(env, data, f); });
  return plot;
}

}  // namespace kolvane
