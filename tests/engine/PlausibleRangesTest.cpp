// Inputs and results an engineer would not believe: the pass still runs, and its design checks
// name each field outside its range with the range. The clamp notice of the capacity factor names
// the field that made its argument, and follows the error or stop that ended the pass.
#include "core/PlausibleRanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/CapacityFactorNotice.h"
#include "core/DesignChecks.h"
#include "core/SmithCorrelation.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

using Typed = std::vector<std::pair<Var, const char*>>;

// The last `n` lines of the checks: those about belief come after the design rules.
std::vector<std::string> LastOf(const std::vector<std::string>& checks, size_t n) {
  return std::vector<std::string>(checks.end() - std::min(n, checks.size()), checks.end());
}

TEST(PlausibleRanges, AbsurdInputsStillCompleteAndNameTheirFields) {
  struct Case {
    const char* what;
    Typed typed;  // on top of the sieve case, before its first pass
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"1e30 m3/s of vapour: the load and the diameter it gives",
       {{Var::Vs, "1e30"}},
       {"设计校核: 气相体积流量 VsD 3.6E33 m3/h 超出可信范围 1～1E7 m3/h",
        "设计校核: 塔径 DD 1.221E15 m 超出可信范围 0.2～15 m"}},
      {"surface tension 0.1 mN/m",
       {{Var::Sl, "0.0001"}},
       {"设计校核: 液相表面张力 SlD 0.1 mN/m 超出可信范围 1～100 mN/m"}},
      {"liquid density 5000 kg/m3",
       {{Var::Denl, "5000"}},
       {"设计校核: 液相密度 DenlD 5000 kg/m3 超出可信范围 200～2000 kg/m3"}},
      {"tray spacing 3 m",
       {{Var::HT, "3"}},
       {"设计校核: 塔板间距 HTD 3000 mm 超出可信范围 150～1500 mm"}},
      {"weir height 1 mm",
       {{Var::Hw, "0.001"}},
       {"设计校核: 堰高 HwD 1 mm 超出可信范围 5～150 mm"}},
      {"a trickle of liquid",
       {{Var::Ls, "1e-6"}},
       {"设计校核: 液相体积流量 LsD 0.0036 m3/h 超出可信范围 0.01～1E4 m3/h"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineCase k;
    k.EnterSieveCase();
    for (const auto& [v, text] : c.typed)
      k.Enter(v, text);
    k.Pass();
    ASSERT_EQ(k.env.status.outcome, PassOutcome::Succeeded);
    EXPECT_EQ(LastOf(k.env.status.designChecks, c.lines.size()), c.lines);
    EXPECT_EQ(ImplausibleValues(k.env), c.lines);
  }
}

// Values no pass completes with, or results out of range, set on the settled case.
TEST(PlausibleRanges, EachValueOutsideItsRangeIsOneLine) {
  struct Case {
    const char* what;
    Typed fields;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the sieve case", {}, {}},
      {"vapour as dense as the liquid",
       {{Var::Denv, "800"}},
       {"设计校核: 气相密度 DenvD 800 kg/m3 超出可信范围 0.01～300 kg/m3",
        "设计校核: 气相密度 DenvD 800 kg/m3 不低于液相密度 DenlD 800 kg/m3: 气相不会比液相更密"}},
      {"vapour denser than a light liquid",
       {{Var::Denv, "250"}, {Var::Denl, "240"}},
       {"设计校核: 气相密度 DenvD 250 kg/m3 不低于液相密度 DenlD 240 kg/m3: 气相不会比液相更密"}},
      {"surface tension 500 mN/m",
       {{Var::Sl, "0.5"}},
       {"设计校核: 液相表面张力 SlD 500 mN/m 超出可信范围 1～100 mN/m"}},
      {"the bounds themselves are believed",
       {{Var::Sl, "0.001"}, {Var::D, "15"}, {Var::HT, "0.15"}},
       {}},
      {"a diameter of 20 m", {{Var::D, "20"}}, {"设计校核: 塔径 DD 20 m 超出可信范围 0.2～15 m"}},
      {"a diameter of 0.1 m",
       {{Var::D, "0.1"}},
       {"设计校核: 塔径 DD 0.1 m 超出可信范围 0.2～15 m"}},
      {"holes of 80 mm", {{Var::Do, "0.08"}}, {"设计校核: 孔径 DoD 80 mm 超出可信范围 1～60 mm"}},
      {"a superficial velocity of 10 m/s",
       {{Var::Ur, "10"}},
       {"设计校核: 空塔气速 UrD 10 m/s 超出可信范围 0.02～6 m/s"}},
      {"360 m3/h over one weir of 0.76 m",
       {{Var::Ls, "0.1"}, {Var::Lw, "0.76"}},
       {"设计校核: 堰负荷(液相体积流量 LsD / 流型数 DCND / 堰长 LwD) 473.7 m3/(m·h) 超出可信上限 "
        "200 "
        "m3/(m·h)"}},
      {"the same liquid shared by two passes",
       {{Var::Ls, "0.1"}, {Var::Lw, "0.76"}, {Var::DCN, "2"}},
       {"设计校核: 堰负荷(液相体积流量 LsD / 流型数 DCND / 堰长 LwD) 236.8 m3/(m·h) 超出可信上限 "
        "200 "
        "m3/(m·h)"}},
      {"an emptied field is left out", {{Var::Sl, ""}, {Var::D, ""}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineCase k;
    k.EnterSieveCase();
    k.Pass();
    ASSERT_EQ(k.env.status.outcome, PassOutcome::Succeeded);
    for (const auto& [v, text] : c.fields)
      k.F(v).SetText(text);
    EXPECT_EQ(ImplausibleValues(k.env), c.lines);
    // They are design checks: with them, the checks do not say that all passed.
    const std::vector<std::string> checks = DesignChecks(k.env);
    EXPECT_EQ(LastOf(checks, c.lines.size()), c.lines);
    EXPECT_EQ(checks.back() == kChecksPassed, c.lines.empty());
  }
}

// The notice says which field put an argument out of the chart: the liquid on the tray of the
// slip that once read "HT-Hl=4.615E77 m 按0.6 m计算" beside a spacing of 0.6 m, not the spacing.
TEST(ClampNotice, NamesTheFieldThatMadeTheArgument) {
  struct Case {
    const char* what;
    Typed fields;  // on the settled sieve case
    std::string notice;
  };
  const Case cases[] = {
      {"a liquid height below zero",
       {{Var::HT, "0.6"}, {Var::Hl, "-4.615e77"}},
       "液泛关联式超出范围: HT-Hl=4.615E77 m 按0.6 m计算，起因: 板上液层压降 HlD = -4.615E77 m"},
      {"a spacing above the chart",
       {{Var::HT, "3"}},
       "液泛关联式超出范围: HT-Hl=2.963 m 按0.6 m计算，起因: 塔板间距 HTD = 3 m"},
      {"a liquid that fills a short spacing",
       {{Var::HT, "0.1"}, {Var::Hl, "0.045"}},
       "液泛关联式超出范围: HT-Hl=0.055 m 按0.06 m计算，起因: 塔板间距 HTD = 0.1 m，板上液层压降 "
       "HlD = 0.045 m"},
      {"a negative vapour load",
       {{Var::Vs, "-0.001389"}},
       "液泛关联式超出范围: Flv=-24.12 按0.01计算，起因: 气相体积流量 VsD = -0.001389 "
       "m3/s，必须大于零"},
      {"a vapour load no column takes",
       {{Var::Vs, "1e30"}},
       "液泛关联式超出范围: Flv=3.351E-32 按0.01计算，起因: 气相体积流量 VsD = 1E30 m3/s"},
      {"believable loads and densities: all four",
       {{Var::Ls, "0.2"}},
       "液泛关联式超出范围: Flv=3.723 按1计算，起因: 液相体积流量 LsD = 0.2 m3/s，气相体积流量 VsD "
       "= "
       "0.9 m3/s，液相密度 DenlD = 800 kg/m3，气相密度 DenvD = 2.85 kg/m3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineCase k;
    k.EnterSieveCase();
    k.Pass();
    for (const auto& [v, text] : c.fields)
      k.F(v).SetText(text);
    // The flow parameter as relation 3 gives it from the fields above.
    const double flv = k.SI(Var::Ls) / k.SI(Var::Vs) * std::sqrt(k.SI(Var::Denl) / k.SI(Var::Denv));
    const double h = k.SI(Var::HT) - k.SI(Var::Hl);
    const std::string notice = SmithRangeNotice(h, flv, ClampSmithInputs(h, flv));
    EXPECT_EQ(NoticeWithCause(k.env, notice, h, flv), c.notice);
  }
}

TEST(ClampNotice, NothingClampedNothingAdded) {
  EngineCase k;
  k.EnterSieveCase();
  k.Pass();
  EXPECT_EQ(NoticeWithCause(k.env, "", 0.3, 0.05), "");
  // A source's own line for arguments inside the chart stays as it is.
  EXPECT_EQ(NoticeWithCause(k.env, "说明", 0.3, 0.05), "说明");
}

// With the built-in correlation, as the program runs.
struct SmithCase : CaseOnForm<SmithCapacityFactor> {
  SmithCase() {
    ConnectChoiceLists(env);
    UpdateTrayControls(env);
    EnterSieveCase(form);
  }
  const std::vector<std::string>& Messages() { return form.MemoMessage().Lines(); }
};

// −5 m3/h of vapour: the error first, then the notice of the flow parameter it made, in the
// error's own text that the window's box, the command line and the pass's reason all show; the
// message area does not have it ahead of the error.
TEST(ClampNotice, FollowsTheErrorThatEndedThePass) {
  SmithCase k;
  k.Pass();
  k.form.Field(Var::Vs).SetText("-0.001389");
  std::string error;
  try {
    k.Pass();
  } catch (const EMathError& e) {
    error = e.what();
  }
  const std::string notice =
      "液泛关联式超出范围: Flv=-24.12 按0.01计算，起因: 气相体积流量 VsD = -0.001389 "
      "m3/s，必须大于零";
  const size_t at = error.find("\n液泛关联式超出范围");
  ASSERT_NE(at, std::string::npos) << error;
  EXPECT_EQ(error.rfind("发现错误，可能是输入数据错误！\n无法计算", 0), 0u) << error;
  EXPECT_EQ(error.substr(at + 1), notice);
  EXPECT_EQ(k.env.status.reason, error);
  EXPECT_EQ(k.env.status.outcome, PassOutcome::Failed);
  for (const std::string& line : k.Messages())
    EXPECT_EQ(line.find("液泛关联式"), std::string::npos) << line;
}

// A stop in the message area: the stop's line, then the notice.
TEST(ClampNotice, FollowsTheStopThatEndedThePass) {
  SmithCase k;
  k.Pass();
  k.form.Field(Var::HT).SetText("0.1");
  EXPECT_THROW(k.Pass(), EAbort);
  ASSERT_EQ(k.env.status.outcome, PassOutcome::Stopped);
  const std::vector<std::string>& lines = k.Messages();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], k.env.status.reason);
  EXPECT_EQ(lines.back().rfind("液泛关联式超出范围: HT-Hl=", 0), 0u) << lines.back();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("液泛关联式") == 0; }),
            1);
}

}  // namespace
}  // namespace kolvane::test
