// The window's marks of numbers that cannot be trusted: results a pass that did not complete left
// behind, and field texts that are no numbers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/RelationSolver.h"
#include "core/VariableCatalogue.h"
#include "tests/support/SieveCase.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/FieldTips.h"
#include "ui/NumericField.h"

namespace kolvane::ui {
namespace {

class StaleResultsTest : public MainWindowTest {
 protected:
  // The hover text's marks: what follows the lines on what the field is and where it came from.
  static QString Marks(const NumericField* w) {
    const QString about = FieldTip(w->Model());
    const QString tip = w->toolTip();
    EXPECT_TRUE(tip.startsWith(about)) << tip.toStdString();
    // The line break between the two parts, when there are marks.
    return tip.mid(about.size() + (tip.size() > about.size() ? 1 : 0));
  }

  // As a pass ends: the calculation records how, then tells the window.
  void EndPass(PassOutcome outcome, std::string reason = {},
               std::vector<std::string> designChecks = {}) {
    CalcEnv& env = window->Env();
    env.status = {outcome, std::move(reason), std::move(designChecks)};
    ASSERT_TRUE(env.onStatusChanged);
    env.onStatusChanged();
  }

  // The fields a pass wrote.
  std::vector<Var> Computed() const {
    std::vector<Var> vars;
    for (const VariableDef& def : Variables()) {
      if (IsCalculated(window->Form().Field(def.var))) vars.push_back(def.var);
    }
    return vars;
  }

  std::map<Var, TColor> ModelColours() const {
    std::map<Var, TColor> colours;
    for (const VariableDef& def : Variables())
      colours[def.var] = window->Form().Field(def.var).Color();
    return colours;
  }

  QLabel* Notice() const { return window->StatusPanel(0); }
};

TEST_F(StaleResultsTest, UnfinishedPassMarksEveryResultAndTheStatusBarUntilAPassSucceeds) {
  struct Case {
    PassOutcome outcome;
    std::string reason;
    QString shown;  // what the user reads as the reason
  } cases[] = {
      {PassOutcome::Incomplete, "计算未完成!", "计算未完成!"},
      {PassOutcome::Stopped, "液泛! 请加大塔径", "液泛! 请加大塔径"},
      {PassOutcome::Failed, "'abc' is not a valid floating point value",
       "'abc' is not a valid floating point value"},
      {PassOutcome::Stopped, "", "计算中止"},  // no reason given: the outcome speaks
  };
  RunSieveCase();
  const std::vector<Var> computed = Computed();
  ASSERT_GT(computed.size(), 10u);
  const std::map<Var, TColor> colours = ModelColours();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    EndPass(c.outcome, c.reason);
    EXPECT_EQ(Notice()->text(), "结果已过期: " + c.shown);
    EXPECT_TRUE(Notice()->isVisible());
    EXPECT_EQ(Notice()->parentWidget(), window->statusBar());
    for (const VariableDef& def : Variables()) {
      const TEditD& model = window->Form().Field(def.var);
      NumericField* w = window->FieldWidget(def.var);
      const bool isResult = std::find(computed.begin(), computed.end(), def.var) != computed.end();
      EXPECT_EQ(w->MarkedOutOfDate(), isResult) << def.stem;
      EXPECT_EQ(w->font().italic(), isResult) << def.stem;
      // Hatched under the text.
      EXPECT_EQ(w->palette().brush(QPalette::Base).style() == Qt::TexturePattern, isResult)
          << def.stem;
      if (isResult) {
        EXPECT_TRUE(Marks(w).startsWith("结果已过期：上次计算未完成")) << def.stem;
        EXPECT_TRUE(Marks(w).contains(c.shown)) << def.stem;
      } else {
        EXPECT_TRUE(Marks(w).isEmpty()) << def.stem;
      }
      // The colour still says who computed the field, in the model and on the screen.
      EXPECT_EQ(w->palette().color(QPalette::Base), ShownColor(model.Color(), QPalette::Base))
          << def.stem;
    }
    EXPECT_EQ(ModelColours(), colours);
  }

  EndPass(PassOutcome::Succeeded, {}, {"所有设计校核均通过"});
  EXPECT_TRUE(Notice()->text().isEmpty());
  for (const VariableDef& def : Variables()) {
    NumericField* w = window->FieldWidget(def.var);
    EXPECT_FALSE(w->MarkedOutOfDate()) << def.stem;
    EXPECT_FALSE(w->font().italic()) << def.stem;
    EXPECT_EQ(w->palette().brush(QPalette::Base).style(), Qt::SolidPattern) << def.stem;
    EXPECT_TRUE(Marks(w).isEmpty()) << def.stem;
  }
  EXPECT_EQ(ModelColours(), colours);
}

// The load performance diagram and the tray plan of the last pass that drew them are no
// pictures of a case that stopped since: faded under a stamp, on the screen and in a saved
// report, until a pass draws again. Typed far off and back, the case draws as before.
TEST_F(StaleResultsTest, PicturesOfACaseThatStoppedAreMarkedUntilItDrawsAgain) {
  auto shown = [](QLabel* view) {
    return view->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  };
  auto enterSpacing = [this](const QString& text) {
    Type(Var::HT, text);
    QTest::keyClick(window->FieldWidget(Var::HT), Qt::Key_Return);
  };
  RunSieveCase();
  ASSERT_EQ(window->Env().status.outcome, PassOutcome::Succeeded);
  const QImage diagram = shown(window->LoadDiagramView());
  const QImage plan = shown(window->PlanView());

  enterSpacing("0.1");  // floods
  ASSERT_EQ(window->Env().status.outcome, PassOutcome::Stopped) << window->Env().status.Why();
  const QImage staleDiagram = shown(window->LoadDiagramView());
  EXPECT_NE(staleDiagram, diagram);
  EXPECT_NE(shown(window->PlanView()), plan);
  // Faded: no pixel as dark as the drawing's black is left.
  auto darkest = [](const QImage& image) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
  };
  EXPECT_LT(darkest(diagram), 40);
  EXPECT_GT(darkest(staleDiagram), 60);
  // The report's pictures are the marked ones, not a drawing from the stale results.
  host.fileAnswers = {TempFile("stale_R.doc")};
  window->MRSaveClick();
  EXPECT_EQ(
      QImage(QString::fromStdString(TempFile("stale_L.bmp"))).convertToFormat(QImage::Format_RGB32),
      staleDiagram);
  // A second stop keeps the one mark.
  enterSpacing("0.09");
  ASSERT_TRUE(window->Env().status.OutOfDate());
  EXPECT_EQ(shown(window->LoadDiagramView()), staleDiagram);

  enterSpacing("0.45");
  ASSERT_EQ(window->Env().status.outcome, PassOutcome::Succeeded);
  EXPECT_EQ(shown(window->LoadDiagramView()), diagram);
  EXPECT_EQ(shown(window->PlanView()), plan);
}

TEST_F(StaleResultsTest, MarkSurvivesTheFieldsRedrawsAndFollowsWhatIsAResult) {
  RunSieveCase();
  EndPass(PassOutcome::Stopped, "液泛!");
  NumericField* d = window->FieldWidget(Var::D);
  TEditD& model = window->Form().Field(Var::D);
  ASSERT_TRUE(d->MarkedOutOfDate());
  // A pass writing the field again redraws it; it is still no result of the inputs.
  model.SetText("1.8");
  EXPECT_TRUE(d->MarkedOutOfDate());
  EXPECT_TRUE(d->font().italic());
  // Focus in and out redraw it too.
  d->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(d->MarkedOutOfDate());
  // A field the case does not use holds no result, as calc and the batch records read it too.
  model.SetEnabled(false);
  EXPECT_FALSE(d->MarkedOutOfDate());
  model.SetEnabled(true);
  EXPECT_TRUE(d->MarkedOutOfDate());
  // A field the user has taken back is an input, whatever the last pass did.
  model.SetColor(clWindow);
  model.SetReadOnly(false);
  EXPECT_FALSE(d->MarkedOutOfDate());
  EXPECT_FALSE(d->font().italic());
  EXPECT_TRUE(Marks(d).isEmpty());
}

// Values the program filled in on its own are no results of the inputs either once a pass
// stopped: the guessed tray spacing and the number of passes the passes rule raised.
TEST_F(StaleResultsTest, ProgramFilledValuesAreMarkedAsResults) {
  struct Case {
    const char* name;
    Var field;
    std::function<void()> prepare;
    const char* filled;  // what the pass wrote
  };
  const Case cases[] = {
      {"tray spacing guessed from DefHT", Var::HT,
       [this] { window->Form().Field(Var::HT).SetText(""); }, "0.45"},
      // Raised twice before the limit stops the pass.
      {"passes raised for the liquid load", Var::DCN,
       [this] { params->DefaultVL().SetValue("最大液流强度", "7"); }, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::EnterSieveCase(window->Form());
    c.prepare();
    window->Form().SetRecalcPending(true);
    window->Env().failedState.clear();
    window->FieldWidget(Var::Do)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->FieldWidget(Var::Do), Qt::Key_Return);
    const TEditD& model = window->Form().Field(c.field);
    ASSERT_TRUE(model.ProgramValue());
    ASSERT_EQ(model.Text(), c.filled);
    NumericField* w = window->FieldWidget(c.field);
    EndPass(PassOutcome::Succeeded);
    EXPECT_FALSE(w->MarkedOutOfDate());
    EndPass(PassOutcome::Stopped, "液泛!");
    EXPECT_TRUE(w->MarkedOutOfDate());
    EXPECT_TRUE(Marks(w).startsWith("结果已过期：上次计算未完成"));
    EndPass(PassOutcome::Succeeded);
    EXPECT_FALSE(w->MarkedOutOfDate());
  }
}

TEST_F(StaleResultsTest, FieldThatIsNoNumberIsMarkedAtOnceWithTheReason) {
  struct Case {
    const char* text;
    bool marked;
    QStringList hints;  // parts of the hover text
  } cases[] = {
      {"abc", true, {"塔板间距 HTD 的内容 'abc' 不是数字"}},
      {"  abc ", true, {"塔板间距 HTD 的内容 '  abc ' 不是数字"}},
      {"1,5", true, {"'1,5' 不是数字", "小数点请用 \".\""}},
      {"1.5.2", true, {"'1.5.2' 不是数字"}},
      {"1e999", true, {"'1e999' 不是数字"}},  // too large for any field
      {"1.5", false, {}},
      {" 1.5 ", false, {}},
      {"-2E3", false, {}},
      {"", false, {}},  // a missing value is no wrong one
      {"   ", false, {}},
  };
  TEditD& model = window->Form().Field(Var::HT);
  NumericField* w = window->FieldWidget(Var::HT);
  const QColor ink = ShownColor(model.ShownFontColor(), QPalette::Text);
  ASSERT_NE(ink, QColor(Qt::red));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Set by the program, as a project file does.
    model.SetText(c.text);
    EXPECT_EQ(w->MarkedNotANumber(), c.marked);
    EXPECT_EQ(w->palette().color(QPalette::Text), c.marked ? QColor(Qt::red) : ink);
    if (!c.marked) {
      EXPECT_TRUE(Marks(w).isEmpty()) << Marks(w).toStdString();
    }
    for (const QString& hint : c.hints)
      EXPECT_TRUE(Marks(w).contains(hint)) << Marks(w).toStdString();
  }
  // Typed: marked while still in the field, cleared once it is put right.
  Type(Var::HT, "abc");
  ASSERT_TRUE(w->hasFocus());
  EXPECT_TRUE(w->MarkedNotANumber());
  EXPECT_TRUE(Marks(w).contains("'abc' 不是数字"));
  Type(Var::HT, "1.5");
  EXPECT_FALSE(w->MarkedNotANumber());
  EXPECT_TRUE(Marks(w).isEmpty());
  EXPECT_EQ(w->palette().color(QPalette::Text), ink);
}

TEST_F(StaleResultsTest, NoNumberReadFromAProjectFileIsMarked) {
  window->Form().Field(Var::HT).SetText("0,45");
  const std::string project = TempFile("comma.try");
  host.fileAnswers = {project};
  Item(window->FileMenu(), "&A 另存为")->trigger();
  window->Form().Field(Var::HT).SetText("0.45");
  window->Form().SetModified(false);  // nothing to ask about before opening
  ASSERT_FALSE(window->FieldWidget(Var::HT)->MarkedNotANumber());
  host.fileAnswers = {project};
  Item(window->FileMenu(), "&O 打开")->trigger();
  ASSERT_EQ(window->Form().Field(Var::HT).Text(), "0,45");
  EXPECT_TRUE(window->FieldWidget(Var::HT)->MarkedNotANumber());
  EXPECT_TRUE(Marks(window->FieldWidget(Var::HT)).contains("'0,45' 不是数字"));
}

}  // namespace
}  // namespace kolvane::ui
