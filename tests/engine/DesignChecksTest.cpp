// The design checks after a completed pass: one line for each check that fails, with the two
// numbers compared, and one line when every check passes.
#include "core/DesignChecks.h"

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

TEST(DesignChecks, EachFailedCheckIsOneLineWithTheNumbersCompared) {
  struct Case {
    const char* what;
    std::vector<std::pair<Var, const char*>> fields;  // on top of the settled sieve case
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"all passed", {}, {kChecksPassed}},
      {"liquid below the lower limit",
       {{Var::LMin, "0.003"}},
       {"设计校核: 液相负荷 7.2 m3/h 低于液相下限 10.8 m3/h"}},
      {"liquid above the upper limit",
       {{Var::LMax, "0.001"}},
       {"设计校核: 液相负荷 7.2 m3/h 高于液相上限 3.6 m3/h"}},
      {"no operating window and the point outside both limits",
       {{Var::OsU, "92.4"}, {Var::OsD, "199.9"}},
       {"设计校核: 没有操作区: 操作下限 199.9% 高于操作上限 92.4%",
        "设计校核: 操作点超出操作上限(雾沫夹带线、液泛线或液相上限): 操作上限 92.4% 低于 100%",
        "设计校核: 操作点低于操作下限(漏液线或液相下限): 操作下限 199.9% 高于 100%"}},
      {"below the weeping line",
       {{Var::Fall, "12.5"}},
       {"设计校核: 操作点在漏液线以下: 漏液率 12.5% 高于 10%"}},
      {"percent of flood", {{Var::kf, "90"}}, {"设计校核: 泛点率 90% 高于 85%"}},
      {"a negative liquid-layer drop",
       {{Var::Hl, "-0.0051"}},
       {"设计校核: 板上液层压降 -5.1 mm 为负: 充气系数β与动能因子Fn的关联式超出适用范围"}},
      {"residence time", {{Var::Tao, "3.2"}}, {"设计校核: 降液管停留时间 3.2 s 短于 5 s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineCase k;
    k.EnterSieveCase();
    k.Pass();
    ASSERT_EQ(k.env.status.outcome, PassOutcome::Succeeded);
    for (const auto& [v, text] : c.fields)
      k.F(v).SetText(text);
    EXPECT_EQ(DesignChecks(k.env), c.lines);
  }
}

// The checks of a completed pass go into the message area after "计算成功!" and into the status;
// the calculation itself is not changed by them.
TEST_F(EngineFixture, DesignChecksFollowTheSuccessOfAPass) {
  EnterSieveCase();
  Enter(Var::Ls, "0.0001");  // below the lower liquid limit of this weir
  Pass();
  ASSERT_EQ(env.status.outcome, PassOutcome::Succeeded);
  ASSERT_EQ(env.status.designChecks.size(), 1u);
  EXPECT_EQ(env.status.designChecks[0].rfind("设计校核: 液相负荷 0.36 m3/h 低于液相下限", 0), 0u)
      << env.status.designChecks[0];
  const auto& lines = Messages();
  auto success = std::find(lines.begin(), lines.end(), "计算成功!");
  ASSERT_NE(success, lines.end());
  EXPECT_EQ(std::vector<std::string>(success + 1, lines.end()), env.status.designChecks);
}

}  // namespace
}  // namespace kolvane::test
