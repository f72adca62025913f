#pragma once
// Where a diameter that relation 6 computes settles once it is rounded to whole millimetres.
//
// Rounded, the diameter D at which relation 6 gives D again is not always alone, nor always
// there: relation 6 may give each of two neighbours at itself, or D + 1 mm at D and D at D + 1 mm
// (the diameter sits on a rounding step, and a loop that follows relation 6 goes round for ever).
// One rule settles every case, whatever the way a loop came: of the diameters D at which
// relation 6 gives at least D, the largest, c, is taken when relation 6 gives c at it; otherwise
// c + 1 mm, the larger side of the step.
#include <string>

#include "core/FunctionRef.h"

namespace kolvane {

struct WholeMillimetreDiameter {
  double taken = 0;    // mm
  double atTaken = 0;  // relation 6's diameter there, mm
  // On a rounding step: the diameter below the taken one and relation 6's diameter there.
  bool onStep = false;
  double below = 0;
  double atBelow = 0;
};

// `at(mm)`: relation 6's diameter, whole millimetres, with the diameter held at mm. `start`
// (mm): where the loop settled or went round; with `settledAtStart`, relation 6 gave start at
// start as the loop followed it (it is asked again, the same way as at every other diameter,
// before the rule takes it). The search brackets the diameter from `start`, widening its step,
// then halves the bracket; each diameter is asked once. `at` ends a search that asks too often
// (where relation 6 gives more than the diameter at every diameter) by raising.
WholeMillimetreDiameter SettleWholeMillimetres(double start, bool settledAtStart,
                                               FunctionRef<double(double)> at);

// The message line for a diameter taken on a rounding step.
std::string RoundingStepNotice(const WholeMillimetreDiameter& d);

}  // namespace kolvane
