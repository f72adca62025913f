// The window's two modes as a new user meets them: 指定塔径 rates the column at that diameter,
// loads then change the percent of flood and never the diameter, and the status bar says which
// mode the case is in.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "core/KolvaneForm.h"
#include "core/RelationSolver.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/NumericField.h"

namespace kolvane::ui {
namespace {

class RatingModeTest : public MainWindowTest {
 protected:
  void TypeAndEnter(Var v, const QString& text) {
    Type(v, text);
    QTest::keyClick(window->FieldWidget(v), Qt::Key_Return);
  }
  TEditD& F(Var v) const { return window->Form().Field(v); }
  QString Mode() const { return window->ModePanel()->text(); }
};

TEST_F(RatingModeTest, ASpecifiedDiameterStaysWhenTheVapourLoadRises) {
  RunSieveCase();
  EXPECT_EQ(Mode(), "设计: 由泛点率 70 % 定塔径");
  EXPECT_EQ(window->ModePanel()->parentWidget(), window->statusBar());
  Type(Var::D0, "1.2");
  Item(Menu("&U 工具"), "&D 指定塔径")->trigger();
  EXPECT_EQ(F(Var::D).ValueSI(), 1.2);
  EXPECT_EQ(F(Var::kf).Color(), RelationColor(5));
  EXPECT_EQ(Mode(), "校核: 塔径 1200 mm 固定");
  const double rated = F(Var::kf).ValueSI();

  TypeAndEnter(Var::Vs, "1.1");
  EXPECT_EQ(F(Var::D).ValueSI(), 1.2);
  EXPECT_EQ(F(Var::D0).ValueSI(), 1.2);
  EXPECT_GT(F(Var::kf).ValueSI(), rated);
  EXPECT_EQ(Mode(), "校核: 塔径 1200 mm 固定");
  EXPECT_TRUE(window->StatusPanel(0)->text().isEmpty());

  // The percent of flood typed over the result: sizing again.
  ClearComputed(F(Var::kf));  // as 清除光标处数据 does
  window->FieldWidget(Var::kf)->Refresh();
  TypeAndEnter(Var::kf, "70");
  EXPECT_EQ(F(Var::D0).Text(), "");
  EXPECT_EQ(F(Var::D).Color(), RelationColor(6));
  EXPECT_GT(F(Var::D).ValueSI(), 1.2);
  EXPECT_EQ(Mode(), "设计: 由泛点率 70 % 定塔径");
}

// The window's checks read the operating limits its diagram writes, as every runner's do
// (tests/rating/OperatingLimitsTest.cpp): the example column rated at 2500 mm weeps.
TEST_F(RatingModeTest, TheDesignChecksReadTheOperatingLimitsTheDiagramWrites) {
  window->Commands().MRFMenuClick(KOLVANE_EXAMPLES "/sieve-tray.try");
  Type(Var::D0, "2500");  // the example shows it in mm
  Item(Menu("&U 工具"), "&D 指定塔径")->trigger();
  ASSERT_EQ(window->Env().status.outcome, PassOutcome::Succeeded);
  const std::vector<std::string>& checks = window->Env().status.designChecks;
  for (const std::string start :
       {"设计校核: 操作点低于操作下限(漏液线或液相下限)", "设计校核: 操作点在漏液线以下"}) {
    EXPECT_TRUE(std::any_of(checks.begin(), checks.end(),
                            [&](const std::string& check) { return check.starts_with(start); }))
        << start << " in " << ::testing::PrintToString(checks);
  }
}

}  // namespace
}  // namespace kolvane::ui
