// How kolvane-cli tells the end of a run: from the status the pass keeps, and from what the
// pass left on the form while the passes keep none.
#include "cli/CaseRun.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/CaseReport.h"
#include "core/HttpCapacityFactor.h"
#include "settings/UnitParams.h"
#include "tests/support/SieveCase.h"

namespace kolvane::cli {
namespace {

struct ConsoleCase {
  KolvaneForm form;
  TFormParams params{"/nonexistent/kolvane-test/Params.ini"};
  std::ostringstream err;
  ConsoleHost host{err};
  std::unique_ptr<CapacityFactorSource> cfactor = MakeCapacityFactorSource("");
  CalcEnv env{form, params, host, *cfactor};
};

TEST(CaseRun, TheStatusThePassKeepsDecides) {
  struct Case {
    const char* name;
    bool keepsStatus;  // the stand-in sets env.status as the pass will
    PassStatus kept;
    PassOutcome outcome;
    int exitStatus;
    const char* json;
  };
  const Case cases[] = {
      {"no status kept: the form tells", false, {}, PassOutcome::Succeeded, 0, "done"},
      {"succeeded with a failed check",
       true,
       {PassOutcome::Succeeded, "", {"降液管停留时间太短!"}},
       PassOutcome::Succeeded,
       0,
       "done"},
      {"incomplete",
       true,
       {PassOutcome::Incomplete, "缺少数据", {}},
       PassOutcome::Incomplete,
       2,
       "incomplete"},
      {"stopped after the message line said 计算成功!",
       true,
       {PassOutcome::Stopped, "停止原因", {}},
       PassOutcome::Stopped,
       2,
       "stopped"},
      {"failed", true, {PassOutcome::Failed, "错误原因", {}}, PassOutcome::Failed, 1, "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCase k;
    StartFreshCase(k.env, k.params, "");
    test::EnterSieveCase(k.form);
    // The pass paints the diagram at its end: the stand-in keeps its status there.
    if (c.keepsStatus) k.env.loadDiagramPaint = [&] { k.env.status = c.kept; };
    CaseRun run(k.env, k.host, k.err);
    run.Settle(10, true);
    EXPECT_EQ(run.Status().outcome, c.outcome);
    EXPECT_EQ(ExitStatus(run.Status().outcome), c.exitStatus);
    run.ReportEnd();
    auto json = CaseJson(k.form, k.host.Boxes(), run.Status());
    EXPECT_EQ(json["status"], c.json);
    EXPECT_EQ(json["reason"], c.kept.reason);
    EXPECT_EQ(json["checks"], nlohmann::json(c.kept.designChecks));
    const std::string said = k.err.str();
    if (c.kept.reason.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said, "kolvane-cli: " + c.kept.reason + "\n");
    }
  }
}

}  // namespace
}  // namespace kolvane::cli
