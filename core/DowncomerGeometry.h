#pragma once
// The weir and downcomer steps of the common pass: side downcomer width and weir length from the
// weir ratio; central and off-centre downcomers sized by area; the active area; the tray layout.
#include "core/Calculation.h"

namespace kolvane {

// Area cut off a circle of diameter d by a chord at distance c from the wall.
double SegmentArea(double c, double d);

// Sets WdD and LwD from kwd and D. True when the weir length moved by more than 0.1 %, so the
// pass must start over.
bool WeirAndSideDowncomer(CalcEnv& env);

struct ActiveAreaResult {
  bool restart = false;
  int passes = 0;  // the rounded number of passes, 0 when the step did not run
  // The calming zones beside the central downcomer reach past the perforated region: no active
  // area is left, and AaD is not written.
  bool noRoom = false;
};

// Sizes the central (more than one pass) and off-centre (four passes) downcomers, then sets AaD
// and the layout record.
ActiveAreaResult ActiveAreaAndDowncomers(CalcEnv& env);

// The damped Newton iterations above stop after this many steps with an error.
inline constexpr int kGeometryMaxIterations = 10000;

}  // namespace kolvane
