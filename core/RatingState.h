#pragma once
// Sizing and rating. A case sizes its column: the percent of flood is given and relation 6 gives
// the diameter. A case whose 指定塔径 D0D holds a diameter rates that column: the diameter is
// D0D exactly, relation 6 gives the vapour velocity there and relation 5 the percent of flood.
// Every pass enters or leaves the state here, so the window, kolvane-cli, the batch and the
// column rating all rate one way.
#include <string>

#include "core/Calculation.h"

namespace kolvane {

class KolvaneForm;

// True when the case rates the column at its specified diameter.
bool IsRatingCase(const KolvaneForm& form);

// Puts the diameter, the percent of flood and the vapour velocity in the state the case is in,
// ahead of the relations. Entering rating: the diameter takes D0D exactly and the percent of
// flood becomes relation 5's. A percent of flood typed into a rating case (or D0D emptied)
// returns it to sizing: D0D is emptied and the diameter follows relation 6 again, from the
// percent of flood typed (or the one the rating gave). Stops with a line for a specified
// diameter under 1 mm.
void EnterDiameterMode(CalcEnv& env);

// The line that says which mode the case is in: "校核: 塔径 1200 mm 固定" or
// "设计: 由泛点率 70 % 定塔径"; empty when the case has neither a specified diameter nor a
// percent of flood.
std::string DiameterModeLine(const KolvaneForm& form);

}  // namespace kolvane
