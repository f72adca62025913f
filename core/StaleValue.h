#pragma once
// Whether a value on the form is out of date: the one reading the window's hatching and hints,
// calc's field states and the batch records share.
#include "core/Calculation.h"
#include "core/RelationSolver.h"

namespace kolvane {

// A value the calculation wrote while the last pass did not bring the results up to date, in a
// field the case uses (a disabled field takes no part in it).
inline bool ValueOutOfDate(const TEditD& field, const PassStatus& status) {
  return status.OutOfDate() && field.Enabled() && IsCalculated(field);
}

}  // namespace kolvane
