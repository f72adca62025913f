#pragma once
// The operating line of the load performance diagram through the origin and the design point,
// its upper and lower limits, and the weeping point of the design, with the three percent results
// they give (OsUD, OsDD, FallD).
#include <functional>

#include "core/Calculation.h"
#include "diagrams/DiagramData.h"

namespace kolvane {

struct DiagramPoint {
  double L = 0;  // liquid load, m3/h
  double V = 0;  // vapour load, m3/h
};

struct OperatingLine {
  double slope = 0;  // Vs / Ls
  DiagramPoint design;
  DiagramPoint upper;  // upper operating limit
  // Dotted from the upper limit to the flooding crossing, when that lies beyond the limit but
  // inside the grid.
  bool dottedExtension = false;
  DiagramPoint floodCrossing;
  DiagramPoint lower;  // lower operating limit
  // The design's weeping point; absent when no grid load was replaced by the design load.
  bool hasWeepPoint = false;
  DiagramPoint weepPoint;
  // Written to OsUD, OsDD and FallD (percent).
  double upperPercent = 0;
  double lowerPercent = 0;
  double weepPercent = 0;
};

// Upper operating limit on the operating line V = slope x L (loads in m3/h): where it meets the
// entrainment line, at most the last grid load and the flooding crossing. Returns the liquid load;
// where the iteration meets a value that is not finite, the last grid load alone.
double UpperOperatingLimit(const DiagramData& data, double Vs, double slope,
                           const std::function<double(double)>& entrainment);

// Computes the limits and the weeping point and writes OsUD, OsDD and (with a weeping point)
// FallD as computed values, in that order.
OperatingLine ComputeOperatingLine(CalcEnv& env, const DiagramData& data,
                                   const std::function<double(double)>& entrainment);

inline constexpr int kUpperLimitMaxIterations = 1000;

}  // namespace kolvane
