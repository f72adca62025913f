// The common hydraulics pass: its entry rules, the steps with edge values, the expected stops
// and the messages.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CheckedMath.h"
#include "core/Numbers.h"
#include "core/RelationSolver.h"
#include "core/SmithCorrelation.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

TEST_F(EngineFixture, NothingRunsUnlessDueAndEnabled) {
  EnterSieveCase();
  DenvDExit(env, nullptr);  // RecalcPending is false
  EXPECT_TRUE(Messages().empty());
  form.SetRecalcPending(true);
  env.calcEnabled = false;
  DenvDExit(env, nullptr);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(F(Var::Wv).Text(), "");
}

TEST_F(EngineFixture, PassesOutsideOneToFourStopBeforeAnythingChanges) {
  struct Case {
    const char* dcn;
    const char* message;
  };
  for (Case c : {Case{"5", "目前流型数不能超过4."}, Case{"4.6", "目前流型数不能超过4."},
                 Case{"0", "目前流型数不能小于1."}, Case{"-3", "目前流型数不能小于1."}}) {
    SCOPED_TRACE(c.dcn);
    EnterSieveCase();
    Enter(Var::DCN, c.dcn);
    F(Var::HT).SetText("");
    host.boxes.clear();
    EXPECT_TRUE(PassStops());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.message);
    EXPECT_EQ(F(Var::HT).Text(), "0.45");  // the spacing guess comes first
    EXPECT_EQ(F(Var::Wv).Text(), "");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(form.RecalcPending());
  }
}

TEST_F(EngineFixture, WeirRatioClampByPasses) {
  struct Case {
    const char* dcn;
    const char* kwd;
    const char* after;
  };
  const Case cases[] = {
      {"1", "100", "85"}, {"1", "99.9", "99.9"}, {"2", "91", "71"},     {"3", "95", "71"},
      {"3", "90", "90"},  {"4", "77", "57"},     {"4", "76.9", "76.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dcn) + " passes, kwd " + c.kwd);
    Enter(Var::DCN, c.dcn);
    Enter(Var::kwd, c.kwd);
    Pass();
    EXPECT_EQ(F(Var::kwd).Text(), c.after);
    EXPECT_EQ(F(Var::kwd).Color(), clWindow);  // an ordinary input
  }
}

TEST_F(EngineFixture, TraySpacingGuessFromTheVapourLoad) {
  Enter(Var::Vs, "1");  // Dest = 971.2 mm, the DefHT row 1600 = 450
  Pass();
  EXPECT_EQ(F(Var::HT).Text(), "0.45");
  EXPECT_EQ(F(Var::HT).Color(), clWindow);
  EXPECT_FALSE(F(Var::HT).ReadOnly());
}

TEST_F(EngineFixture, WeirLengthGuessThenWeirRatioTimesDiameter) {
  Enter(Var::Vs, "1");
  Pass();
  EXPECT_NEAR(SI(Var::Lw), 0.7 * std::sqrt(4 / (kPi * 1.2)), 1e-12);
  EXPECT_NEAR(SI(Var::Lw), 0.7211, 1e-4);
  EnterSieveCase();
  Enter(Var::Vs, "1");
  Pass();
  EXPECT_NEAR(SI(Var::Lw), 0.7 * SI(Var::D), 1e-9);
}

TEST_F(EngineFixture, NotchedWeirFromTenMicrons) {
  struct Case {
    const char* hn;
    bool notched;
  };
  for (Case c : {Case{"0.00001", true}, Case{"0.0000099", false}, Case{"0", false}}) {
    SCOPED_TRACE(c.hn);
    EnterSieveCase();
    Enter(Var::Hn, c.hn);
    Pass();
    double Ls = SI(Var::Ls), Lw = SI(Var::Lw), Hn = SI(Var::Hn);
    if (c.notched) {
      EXPECT_NEAR(SI(Var::How), 1.17 * std::pow(Ls * Hn / Lw, 0.4), 1e-12);
      EXPECT_NEAR(SI(Var::LMin), 1.883e-6 * Lw / Hn, 1e-12);
    } else {
      double E =
          0.948157 * std::pow(3600 * Ls / std::pow(Lw, 2.5), 0.0229343) * std::pow(0.7, -0.123192);
      EXPECT_NEAR(SI(Var::How), 0.6671 * E * std::pow(Ls / Lw, 2.0 / 3.0), 1e-12);
      EXPECT_NEAR(SI(Var::LMin), Lw * std::pow(6 / (2.84 * E), 1.5) / 3600, 1e-12);
    }
  }
}

TEST_F(EngineFixture, FloodingVelocityFollowsTheCapacityFactor) {
  EnterSieveCase();
  Pass();
  Pass();
  double C = 0.08 * std::pow(0.02 / 0.02, 0.2);
  EXPECT_NEAR(SI(Var::Uf), C * std::sqrt((800 - 2.85) / 2.85), 1e-9);
  EXPECT_EQ(F(Var::Uf).Color(), clFormula);
}

// The capacity factor is asked for the spacing less head and the flow parameter as they are, to
// the last digit: a reply kept for arguments near these would leave the flooding velocity to the
// requests made before. The surface tension and densities enter after it.
TEST_F(EngineFixture, TheCapacityFactorIsAskedForTheExactArguments) {
  cfactor.by = [](double h, double flv) { return 0.05 + 0.1 * h + 0.01 * flv; };
  auto expectedUf = [&] {
    double Denv = SI(Var::Denv);
    double C20 = 0.05 + 0.1 * (SI(Var::HT) - SI(Var::Hl)) + 0.01 * SI(Var::Flv);
    return C20 * std::pow(SI(Var::Sl) / 0.02, 0.2) * std::sqrt((SI(Var::Denl) - Denv) / Denv);
  };
  EnterSieveCase();
  Pass();
  EXPECT_EQ(cfactor.lastH, SI(Var::HT) - SI(Var::Hl));
  EXPECT_EQ(cfactor.lastFlv, SI(Var::Flv));
  const std::string uf = F(Var::Uf).Text();
  EXPECT_EQ(uf, FormatStored(expectedUf()));
  // Far below the 1e-5 within which a reply was once used again.
  for (const char* spacing : {"0.450000001", "0.45"}) {
    SCOPED_TRACE(spacing);
    Enter(Var::HT, spacing);
    Pass();
    EXPECT_EQ(cfactor.lastH, SI(Var::HT) - SI(Var::Hl));
    EXPECT_EQ(F(Var::Uf).Text(), FormatStored(expectedUf()));
  }
  EXPECT_EQ(F(Var::Uf).Text(), uf);  // and back where it was, to the last digit
  Enter(Var::Sl, "0.03");
  Pass();
  EXPECT_EQ(F(Var::Uf).Text(), FormatStored(expectedUf()));
  F(Var::Uf).SetText("");  // an emptied flooding velocity is filled again
  Pass();
  EXPECT_EQ(F(Var::Uf).Text(), FormatStored(expectedUf()));
}

TEST_F(EngineFixture, UnusableCapacityFactorShowsItsTextAndStopsSilently) {
  EnterSieveCase();
  cfactor.fail = true;
  cfactor.failText = "Server Error 500";
  EXPECT_TRUE(PassStops());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Server Error 500");
  EXPECT_FALSE(env.lastCapacityFactor.valid);  // no reply to use again
  EXPECT_EQ(F(Var::Uf).Text(), "");
  EXPECT_TRUE(form.RecalcPending());
}

TEST_F(EngineFixture, TheSourcesNoticeGoesToTheMessageArea) {
  EnterSieveCase();
  cfactor.nextNotice = "液泛关联式超出范围";
  Pass();
  EXPECT_TRUE(Has(Messages(), "液泛关联式超出范围"));
}

TEST_F(EngineFixture, OnePassCompletesANewCase) {
  EnterSieveCase();
  Pass();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"计算开始...", "计算成功!", "设计校核: 全部通过"}));
  EXPECT_EQ(env.status.outcome, PassOutcome::Succeeded);
  EXPECT_TRUE(env.resultsValid);
  EXPECT_FALSE(form.RecalcPending());
  for (Var v : {Var::Ha, Var::Hdf, Var::hp})
    EXPECT_FALSE(F(v).Text().empty());
}

// The backup is the sum of the heads on the tray, the downcomer loss and the tray pressure
// drop of the same pass, also when the tray pass changes hp after the loop.
TEST_F(EngineFixture, BackupUsesThePressureDropOfTheSamePass) {
  struct Change {
    const char* what;
    Var field;
    const char* text;
  };
  const Change changes[] = {
      {"new case", Var::Do, "0.005"},
      {"smaller holes", Var::Do, "0.004"},
      {"thicker plate", Var::TT, "0.005"},
      {"more vapour", Var::Vs, "0.95"},
  };
  EnterSieveCase();
  int paints = 0;
  env.loadDiagramPaint = [&] { ++paints; };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Enter(c.field, c.text);
    paints = 0;
    Pass();
    double sum = SI(Var::Hw) + SI(Var::How) + SI(Var::Hr) + SI(Var::hp);
    EXPECT_NEAR(SI(Var::Hdf), sum, 1e-4 * sum);
    EXPECT_EQ(paints, 1);  // one repaint after the last round
    EXPECT_EQ(std::count(Messages().begin(), Messages().end(), "计算成功!"), 1);
  }
}

TEST_F(EngineFixture, FloodingFoundInALaterRoundEndsThePassSilently) {
  EnterSieveCase();
  Enter(Var::Ls, "0.02");  // the backup of this load floods a 450 mm spacing
  EXPECT_TRUE(PassStops());
  EXPECT_EQ(Messages().back(), "降液管液泛!");
  EXPECT_FALSE(Has(Messages(), "计算成功!"));
  EXPECT_TRUE(form.RecalcPending());
}

// An incomplete case still runs the tray-type pass, but is not reported as a success.
TEST_F(EngineFixture, MissingPlateThicknessStillRunsTheTrayPass) {
  EnterSieveCase();
  Pass();
  Enter(Var::TT, "");
  Pass();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"计算开始...", "计算未完成!"}));
  EXPECT_EQ(env.status.outcome, PassOutcome::Incomplete);
  EXPECT_NE(env.status.reason.find("TTD"), std::string::npos) << env.status.reason;
  EXPECT_FALSE(env.resultsValid);
  // The disabled central downcomer of a one-pass tray was not what was missing.
  EXPECT_FALSE(F(Var::Wdc).Enabled());
  Enter(Var::TT, "0.003");
  Pass();
  EXPECT_TRUE(env.resultsValid);
}

TEST_F(EngineFixture, DiagramRepaintAfterTheTrayPass) {
  int paints = 0;
  env.loadDiagramPaint = [&] {
    ++paints;
    EXPECT_FALSE(F(Var::hp).Text().empty());
  };
  EnterSieveCase();
  Pass();
  EXPECT_EQ(paints, 1);
}

TEST_F(EngineFixture, AFailingRepaintReportsIncompleteAndGoesNoFurther) {
  env.loadDiagramPaint = [] { throw EMathError("Floating point division by zero"); };
  EnterSieveCase();
  EXPECT_NO_THROW(Pass());
  EXPECT_EQ(Messages().back(), "计算未完成!");
}

TEST_F(EngineFixture, DowncomerFloodingThreshold) {
  struct Case {
    double margin;  // (HT + Hw) - Hdf / kb, m
    bool floods;
  };
  for (Case c : {Case{0.00009, true}, Case{0.00011, false}}) {
    SCOPED_TRACE(c.margin);
    form.MemoMessage().Clear();
    // Before the tray pass has run, hp is empty and a typed Hdf stands as it is.
    Enter(Var::HT, "0.45");
    Enter(Var::Hw, "0.05");
    Enter(Var::kb, "0.6");
    F(Var::Hdf).SetValueSI((0.5 - c.margin) * 0.6);
    bool stopped = PassStops();
    EXPECT_EQ(stopped, c.floods);
    EXPECT_EQ(Has(Messages(), "降液管液泛!"), c.floods);
    if (c.floods) {
      EXPECT_TRUE(form.RecalcPending());
    }
  }
}

TEST_F(EngineFixture, ShortResidenceIsReportedAndThePassGoesOn) {
  EnterSieveCase();
  Enter(Var::Ls, "0.02");  // ten times the liquid: the downcomer empties in about 2 s
  Enter(Var::HT, "0.9");   // and the spacing that keeps it from flooding
  Pass();
  EXPECT_TRUE(Has(Messages(), "降液管停留时间太短!"));
  EXPECT_LT(SI(Var::Tao), 5);
}

TEST_F(EngineFixture, PassesRuleRaisesOneToTwoToFourAndRefusesSix) {
  EnterSieveCase();
  Enter(Var::Ls, "0.2");  // far above 100 m3/(m h) whatever the passes
  host.boxes.clear();
  EXPECT_TRUE(PassStops());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "目前流型数不能超过4.");
  // Six passes would stop every later pass; the case keeps the four it had reached.
  EXPECT_EQ(F(Var::DCN).Text(), "4");
  EXPECT_TRUE(F(Var::DCN).ReadOnly());
  EXPECT_EQ(F(Var::DCN).Color(), clWindow);
  // The raised number follows the load back down to the user's own.
  Enter(Var::Ls, "0.002");
  Pass();
  EXPECT_EQ(F(Var::DCN).Text(), "1");
  EXPECT_TRUE(Has(Messages(), "计算成功!"));
}

TEST_F(EngineFixture, PassesRuleStopsWhereTheLoadFits) {
  EnterSieveCase();
  // 102 m3/(m h) on one pass. The rule reads the weir length before the geometry step has
  // widened it for the new passes, so it sees too much load once more and goes on to four.
  Enter(Var::Ls, "0.028");
  Enter(Var::HT, "0.9");
  Pass();
  double LI = 7200 * SI(Var::Ls) / (SI(Var::Lw) + SI(Var::D));
  EXPECT_EQ(F(Var::DCN).Text(), "4");
  EXPECT_LE(LI, 100);
  EXPECT_TRUE(F(Var::Wdc).Enabled());
}

// An error names, once, the quantity being computed and the input at fault; the same error is
// not raised again while nothing changes.
TEST_F(EngineFixture, ErrorsNameTheirCauseOnce) {
  struct Case {
    Var input;
    const char* text;
    const char* named;  // what the message must hold
  };
  const Case cases[] = {
      {Var::Denv, "0", "气相密度 DenvD = 0 kg/m3，必须大于零"},
      {Var::Denl, "-850", "液相密度 DenlD = -850 kg/m3，必须大于零"},
      {Var::Denl, "8OO", "液相密度 DenlD 的内容 '8OO' 不是数字"},
      {Var::Denl, "2", "液相密度 DenlD = 2 kg/m3，必须大于气相密度 DenvD = 2.85 kg/m3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EnterSieveCase();
    Pass();
    Enter(c.input, c.text);
    host.boxes.clear();
    std::string error;
    try {
      Pass();
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_TRUE(host.boxes.empty());  // the window shows the error itself, once
    EXPECT_EQ(env.status.outcome, PassOutcome::Failed);
    EXPECT_TRUE(form.RecalcPending());
    EXPECT_NO_THROW(Pass());  // a mere focus change: nothing new to say
    Enter(c.input, c.input == Var::Denv ? "2.85" : "800");
    Pass();
    EXPECT_EQ(env.status.outcome, PassOutcome::Succeeded);
  }
}

// Zones that leave no active area stop the pass with what to change, whatever the number of
// passes. With more than one, the strip beside the central downcomer was an arithmetic fault.
TEST(NoRoomForTheActiveArea, StopsWithWhatToChangeWhateverThePasses) {
  struct Case {
    const char* what;
    std::vector<std::pair<Var, const char*>> inputs;  // on top of the sieve case
  };
  const std::vector<std::pair<Var, const char*>> small = {
      {Var::Vs, "0.0833333333333333"}, {Var::Ls, "0.000277777777777778"}, {Var::Ws, "0.25"}};
  auto passes = [&small](const char* n) {
    std::vector<std::pair<Var, const char*>> inputs = small;
    inputs.push_back({Var::DCN, n});
    return inputs;
  };
  const Case cases[] = {
      {"one pass", passes("1")},
      {"two passes", passes("2")},
      {"three passes", passes("3")},
      {"four passes", passes("4")},
      {"a small two-pass tray",
       {{Var::Vs, "0.0982786111111111"},
        {Var::Ls, "0.0003085"},
        {Var::Denv, "1.385"},
        {Var::Denl, "766.78"},
        {Var::HT, "0.6"},
        {Var::kf, "69.67"},
        {Var::kwd, "65.96"},
        {Var::t, "0.013"},
        {Var::DCN, "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineCase k;
    k.cfactor.by = [](double h, double flv) {
      std::string notice;
      return SmithCapacityFactor().C20(h, flv, notice);
    };
    k.EnterSieveCase();
    for (const auto& [v, text] : c.inputs)
      k.Enter(v, text);
    EXPECT_TRUE(k.PassStops());
    EXPECT_EQ(k.env.status.outcome, PassOutcome::Stopped);
    const std::string& why = k.env.status.reason;
    EXPECT_EQ(why.rfind("开孔区面积", 0), 0u) << why;
    EXPECT_NE(why.find("不大于零: 安定区、边缘区和降液管占满了塔板。请减小安定区 WsD、边缘区 WcD、"
                       "堰径比 kwdD 或流型数 DCND，或增大塔径。"),
              std::string::npos)
        << why;
    EXPECT_EQ(k.F(Var::Aa).Text(), "");
  }
}

TEST_F(EngineFixture, APassNeverStartsInsideAnother) {
  EnterSieveCase();
  int nested = 0;
  host.onProcessMessages = [&] {
    ++nested;
    form.SetRecalcPending(true);
    DenvDExit(env, nullptr);  // a field left while the pass lets events through
  };
  Pass();
  EXPECT_EQ(nested, 2);  // both event breaks, and no nested pass ran
  EXPECT_EQ(std::count(Messages().begin(), Messages().end(), "计算开始..."), 1);
  // What was typed meanwhile is not in this pass's results: the next pass is still due.
  EXPECT_EQ(env.status.outcome, PassOutcome::Succeeded);
  EXPECT_TRUE(form.RecalcPending());
}

TEST_F(EngineFixture, DiameterIsWholeMillimetres) {
  EnterSieveCase();
  Pass();
  double mm = SI(Var::D) * 1000;
  EXPECT_EQ(mm, std::nearbyint(mm));
  EXPECT_EQ(F(Var::D).Color(), RelationColor(6));
}

TEST_F(EngineFixture, SettledCaseIsStableUnderAnotherPass) {
  EnterSieveCase();
  for (int i = 0; i < 4; ++i)
    Pass();
  std::vector<std::string> before;
  for (const VariableDef& def : Variables())
    before.push_back(F(def.var).Text());
  Pass();
  std::vector<std::string> after;
  for (const VariableDef& def : Variables())
    after.push_back(F(def.var).Text());
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace kolvane::test
