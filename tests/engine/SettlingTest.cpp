// How a case settles after a step that is no typing of the user's: the window's Open and a link
// run a pass only while the case is due, a runner marks each of its passes due, and a stop ends
// the passes.
#include "core/Settling.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

TEST(Settling, EachRuleRunsItsPasses) {
  struct Case {
    const char* what;
    Settling rule;
    bool due;    // the step left the case due for a pass
    int passes;  // passes that ran (each paints once)
  };
  const Case cases[] = {
      {"the window's Open: the second pass only while still due",
       SettlingAfter(SettleAfter::WindowOpen), true, 1},
      {"a link: the later passes only while still due", SettlingAfter(SettleAfter::Link), true, 1},
      {"a link that changed nothing", SettlingAfter(SettleAfter::Link), false, 0},
      {"a runner's opened project: two passes", RunnerSettling(true), false, 2},
      {"a runner's given number of passes", RunnerSettling(true, 3), false, 3},
      {"a runner's case of its own: until a pass changes nothing", RunnerSettling(false), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineCase k;
    k.EnterSieveCase();
    k.Pass();
    ASSERT_EQ(k.env.status.outcome, PassOutcome::Succeeded);
    int passes = 0;
    k.env.loadDiagramPaint = [&] { ++passes; };
    k.form.SetRecalcPending(c.due);
    Settle(k.env, c.rule);
    EXPECT_EQ(passes, c.passes);
  }
}

TEST(Settling, AStopEndsThePasses) {
  EngineCase k;
  k.EnterSieveCase();
  k.Enter(Var::DCN, "5");  // more passes than the weir table has
  EXPECT_THROW(Settle(k.env, RunnerSettling(true, 3)), EAbort);
  EXPECT_EQ(k.env.status.outcome, PassOutcome::Stopped);
  EXPECT_EQ(k.host.boxes.size(), 1u);  // said once: no pass after the stop
}

}  // namespace
}  // namespace kolvane::test
