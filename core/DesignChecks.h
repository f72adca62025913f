#pragma once
// The design checks of a completed pass: the case is compared with the limits the program
// computed and with the usual design rules. Nothing of the calculation changes; each failed
// check is one line in plain words with the two numbers compared.
#include <string>
#include <vector>

#include "core/Calculation.h"

namespace kolvane {

// Percent of flood above which a design is not sound (the usual limit for non-foaming systems).
inline constexpr double kMaxPercentFlood = 85;
// Weeping rate at which the operating point lies on the weeping line.
inline constexpr double kWeepingOnLine = 10;

inline constexpr const char* kChecksPassed = "设计校核: 全部通过";

// One line for each failed check, or the single line kChecksPassed. Checks whose fields are
// empty (no load diagram drawn, for example) are left out.
std::vector<std::string> DesignChecks(const CalcEnv& env);

// `more` failed checks join `checks`, which then no longer say all passed.
void AddDesignChecks(std::vector<std::string>& checks, std::vector<std::string> more);

}  // namespace kolvane
