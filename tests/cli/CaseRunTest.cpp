// How kolvane-cli tells the end of a run: from the status the pass keeps.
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

// The pass's own status decides the end of the run: what the message line says last does not.
TEST(CaseRun, TheStatusThePassKeepsDecides) {
  struct Case {
    const char* name;
    Var field;
    const char* text;
    const char* json;
    int exitStatus;
    const char* said;  // on stderr, once; "" for nothing
  };
  const Case cases[] = {
      {"done", Var::Hw, "0.05", "done", 0, ""},
      {"incomplete", Var::TT, "", "incomplete", 2, "缺少 塔板厚度 TTD"},
      {"stopped", Var::Ls, "0.2", "stopped", 2, "目前流型数不能超过4."},
      {"error", Var::Denl, "abc", "error", 1, "液相密度 DenlD 的内容 'abc' 不是数字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCase k;
    StartFreshCase(k.env, k.params, "");
    test::EnterSieveCase(k.form);
    k.form.Field(c.field).SetText(c.text);
    CaseRun run(k.env, k.host, k.err);
    run.Settle(10, true);
    EXPECT_EQ(ExitStatus(run.Status().outcome), c.exitStatus);
    run.ReportEnd();
    auto json = CaseJson(k.form, k.host.Boxes(), run.Status());
    EXPECT_EQ(json["status"], c.json);
    EXPECT_EQ(json["reason"], run.Status().reason);
    const std::string said = k.err.str();
    if (*c.said == 0) {
      EXPECT_EQ(said, "");
      EXPECT_FALSE(json["checks"].empty());
    } else {
      EXPECT_EQ(said, "kolvane-cli: " + std::string(c.said) + "\n");
    }
  }
}

}  // namespace
}  // namespace kolvane::cli
