#pragma once
// How a case settles after a step that is no typing of the user's, and the one name of a pass for
// the layers above core: the window, kolvane-cli, the batch and the column rating run their
// passes through these, so that each step settles a case the same way in every runner.
#include <string>
#include <vector>

#include "core/Calculation.h"

namespace kolvane {

// One pass, as leaving a field runs it: only while the case is due for one (a change made it
// due, or the last pass did not complete). A stop raises EAbort after its message.
void RunOnePass(CalcEnv& env);

// The passes that settle a case.
struct Settling {
  int limit = 0;
  bool untilUnchanged = false;  // end once a pass changes no field
  // Each pass marked due first, as a runner that computes on its own does; otherwise a pass
  // runs only while the case is due, as the window's do.
  bool markEachDue = false;
};

enum class SettleAfter {
  // The window opened a project (Open marks the case due): two passes.
  WindowOpen,
  // A simulator link wrote the loads, or a rated stage became the main case: three passes, so
  // that what the first pass derives feeds the next.
  Link,
};
Settling SettlingAfter(SettleAfter step);

inline constexpr int kMaxNewCasePasses = 10;

// A runner's case, each pass marked due: an opened project the two passes Open gives it; a case
// of its own passes until nothing changes (the first passes of a new case fill what later steps
// need), at most kMaxNewCasePasses; `passes` > 0: exactly that many.
Settling RunnerSettling(bool projectOpened, int passes = 0);

// Runs the passes of the rule. They end early at a pass that stops or fails; a stop (EAbort) or
// an error goes on to the caller. `textsBefore` keeps the texts a pass is compared with.
void Settle(CalcEnv& env, const Settling& rule, std::vector<std::string>& textsBefore);
void Settle(CalcEnv& env, const Settling& rule);

}  // namespace kolvane
