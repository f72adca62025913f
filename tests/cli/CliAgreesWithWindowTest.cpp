// kolvane-cli against the window: a fresh case as New starts it, a unit chosen over a value,
// typing replayed step by step, and the exit status of how the last pass ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/CommonPass.h"
#include "core/SmithCorrelation.h"
#include "core/TrayTypePass.h"
#include "correlations/SecondOpinion.h"
#include "diagrams/LoadDiagramPainter.h"
#include "project/MruUnit.h"
#include "project/ProjectCommands.h"
#include "tests/support/CaseOnForm.h"
#include "tests/support/CliRunner.h"
#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

struct Input {
  const char* field;
  const char* value;
  const char* unit;  // empty: the field's first unit
};

// The textbook sieve tray, in the units an engineer types it in.
constexpr Input kTextbook[] = {
    {"DenvD", "2.88", "kg/m3"},  {"VsD", "1.804", "m3/s"},
    {"kbD", "0.6", ""},          {"DenlD", "850.19", "kg/m3"},
    {"SlD", "20.67", "Dyne/cm"}, {"LsD", "0.00049", "m3/s"},
    {"HTD", "0.45", "m"},        {"DCND", "1", ""},
    {"WsD", "70", "mm"},         {"WcD", "50", "mm"},
    {"kfD", "75", "%"},          {"kwdD", "70", "%"},
    {"HwD", "50", "mm"},         {"HnD", "0", ""},
    {"HoD", "25", "mm"},         {"DoD", "5", "mm"},
    {"TTD", "3", "mm"},          {"tD", "15", "mm"},
};

test::ScratchDir& Scratch() {
  static test::ScratchDir dir;
  return dir;
}

std::string CaseFile(const std::string& name, const std::string& extra = "") {
  std::string path = (Scratch() / name).string();
  std::ofstream out(path);
  out << "tray = 筛板\narrangement = 正三角\n";
  for (const Input& in : kTextbook) {
    out << in.field << " = " << in.value << (*in.unit ? " " : "") << in.unit << '\n';
  }
  out << extra;
  return "'" + path + "'";
}

struct CliResult : test::CliOutput {
  nlohmann::json json;
  std::map<std::string, nlohmann::json> fields;
  std::string Text(const std::string& field) { return fields[field]["text"].get<std::string>(); }
};

CliResult Calc(const std::string& args) {
  CliResult r{test::RunCli("calc --json " + args), {}, {}};
  r.json = nlohmann::json::parse(r.out, nullptr, false);
  if (!r.json.is_discarded()) {
    for (const auto& f : r.json["fields"])
      r.fields[f["name"].get<std::string>()] = f;
  }
  return r;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The main window without widgets, its load diagram painted: opened, then New without a
// template, as a user starts.
struct HeadlessWindow : test::CaseOnForm<SmithCapacityFactor> {
  test::ScratchDir dir;
  TMostRecentFiles recent{host, dir / "kolvane"};
  ProjectCommands commands{form, env, params, recent, host, dir / ""};
  LoadDiagramPainter painter{env};

  HeadlessWindow() {
    env.calcEnabled = false;
    correlations::AttachSecondOpinion(env);  // as the window does
    commands.restartLoadDiagram = [this] { painter.Restart(); };
    env.loadDiagramPaint = [this] { painter.LoadDiagramPaint(); };
    ConnectChoiceLists(env);
    UpdateTrayControls(env);
    env.calcEnabled = true;
    form.SetModified(false);
    host.fileAnswers = {std::nullopt, (dir / "new.try").string()};
    commands.MFNewClick();
  }
  TEditD& Field(const std::string& name) { return *form.Find<TEditD>(name); }
  void ChooseUnit(const Input& in) {
    if (!*in.unit) return;
    TComboBoxU& unit = *form.Find<TComboBoxU>(std::string(in.field, strlen(in.field) - 1) + "U");
    for (int i = 0; i < static_cast<int>(unit.Items().size()); ++i) {
      if (unit.UnitName(i) == in.unit) unit.UserSelect(i);
    }
  }
  // Leaving a field after typing; the window's handler reports errors and goes on.
  bool Leave() {
    try {
      Pass();
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
  // Leaving fields until nothing changes, as an engineer would.
  void Settle() {
    for (int i = 0; i < 10; ++i) {
      auto before = FormTexts(form);
      if (!Leave() || FormTexts(form) == before) break;
    }
  }
};

void ExpectSameFields(HeadlessWindow& window, CliResult& cli) {
  for (const VariableDef& def : Variables()) {
    const TEditD& f = window.form.Field(def.var);
    EXPECT_EQ(cli.Text(f.Name()), f.Text()) << f.Name();
    EXPECT_EQ(cli.fields[f.Name()]["unit"], window.form.Unit(def.var).GetUnit()) << f.Name();
  }
}

TEST(CliAgreesWithWindow, AFreshCaseIsTheWindowsNew) {
  HeadlessWindow window;
  for (const Input& in : kTextbook) {
    window.ChooseUnit(in);
    window.Field(in.field).SetText(in.value);
  }
  window.Settle();
  CliResult cli = Calc("--case " + CaseFile("textbook.case"));
  ASSERT_EQ(cli.status, 0) << cli.err;
  // New empties the panel count, so the diameter chooses it.
  EXPECT_NE(window.Field("nbD").Text(), "1");
  EXPECT_EQ(cli.Text("nbD"), window.Field("nbD").Text());
  EXPECT_EQ(cli.Text("nD"), window.Field("nD").Text());
  ExpectSameFields(window, cli);
  ASSERT_TRUE(window.painter.Drawn());
  EXPECT_EQ(cli.json["diagram"]["values"], nlohmann::json(window.painter.Data().values));
  EXPECT_EQ(cli.json["checks"].get<std::vector<std::string>>(), window.env.status.designChecks);
}

TEST(CliAgreesWithWindow, TypingIsReplayedStepByStep) {
  // The textbook order, and the same fields the other way round.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "textbook order");
    std::vector<Input> order(std::begin(kTextbook), std::end(kTextbook));
    if (reversed) std::reverse(order.begin(), order.end());
    HeadlessWindow window;
    std::string args;
    for (const Input& in : order) {
      window.ChooseUnit(in);
      if (*in.unit) args += std::string(" --unit ") + in.field + "=" + in.unit;
    }
    for (const Input& in : order) {
      window.Field(in.field).SetText(in.value);
      window.Leave();
      args += std::string(" --type ") + in.field + "=" + in.value;
    }
    window.Settle();
    CliResult cli = Calc(args);
    ASSERT_FALSE(cli.json.is_discarded()) << cli.err;
    ExpectSameFields(window, cli);
    // The design checks read the load diagram, which both paint.
    ASSERT_FALSE(window.env.status.designChecks.empty());
    EXPECT_EQ(cli.json["messages"].get<std::vector<std::string>>(),
              window.form.MemoMessage().Lines());
    EXPECT_EQ(cli.json["checks"].get<std::vector<std::string>>(), window.env.status.designChecks);
  }
}

TEST(CliAgreesWithWindow, EachTypedStepRunsAPassInCommandLineOrder) {
  struct Case {
    std::string args;
    int status;
    std::string message;  // on stderr
    int times;
  };
  const Case cases[] = {
      // The stop of the first step is seen, then the replay goes on.
      {"--type DCND=5 --type DCND=1", 0, "目前流型数不能超过4.", 1},
      {"--type DCND=1 --type DCND=5", 2, "目前流型数不能超过4.", 1},
      {"--set DCND=5 --set DCND=1", 0, "目前流型数不能超过4.", 0},  // setting runs no pass
      {"--type HTD=0.1 --type HTD=0.45", 0, "降液管液泛!", 1},
      {"--type HTD=0.45 --type HTD=0.1", 2, "降液管液泛!", 1},
      // Settings come first, wherever they stand.
      {"--type HTD=0.1 --set HTD=0.45", 2, "降液管液泛!", 1},
      {"--type DenvD=abc --type DenvD=2.88", 0, "气相密度 DenvD 的内容 'abc' 不是数字", 1},
      {"--type nD=5", 0, "takes no typing", 1},
  };
  const std::string textbook = "--case " + CaseFile("typed.case");
  for (const Case& c : cases) {
    CliResult r = Calc(textbook + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << '\n' << r.err;
    EXPECT_EQ(Count(r.err, c.message), c.times) << c.args << '\n' << r.err;
  }
}

double Factor(const std::string& unit) {
  return unit == "mm" ? 0.001 : unit == "cm" ? 0.01 : unit == "dm" ? 0.1 : 1;
}

TEST(CliAgreesWithWindow, AChosenUnitConvertsTheValueThere) {
  struct Case {
    std::string args;
    std::string field, text, unit;
  };
  const std::string inMetres = "--case " + CaseFile("metres.case");
  const std::string inMillimetres = "--case " + CaseFile("mm.case", "HTD = 450 mm\n");
  CliResult base = Calc(inMetres);
  ASSERT_EQ(base.status, 0) << base.err;
  const double D = std::stod(base.Text("DD"));
  const Case cases[] = {
      {inMetres + " --unit HTD=mm", "HTD", "450", "mm"},
      {inMillimetres + " --unit HTD=m", "HTD", "0.45", "m"},
      {inMetres + " --unit HTD=mm --set HTD=450", "HTD", "450", "mm"},
      {inMetres + " --set HTD=450 --unit HTD=mm", "HTD", "450", "mm"},
      {inMetres + " --unit DD=mm", "DD", std::to_string(std::lround(D * 1000)), "mm"},
      {"--case " + CaseFile("result-unit.case", "DD.unit = mm\n"), "DD",
       std::to_string(std::lround(D * 1000)), "mm"},
  };
  for (const Case& c : cases) {
    CliResult r = Calc(c.args);
    ASSERT_EQ(r.status, 0) << c.args << '\n' << r.err;
    EXPECT_EQ(r.Text(c.field), c.text) << c.args;
    EXPECT_EQ(r.fields[c.field]["unit"], c.unit) << c.args;
    // The same case in other units: the same results.
    EXPECT_DOUBLE_EQ(std::stod(r.Text("DD")) * Factor(r.fields["DD"]["unit"]), D) << c.args;
    EXPECT_EQ(r.Text("nD"), base.Text("nD")) << c.args;
  }
}

TEST(CliAgreesWithWindow, ExitStatusFollowsHowTheLastPassEnded) {
  struct Case {
    std::string args;
    int status;
    const char* outcome;
    std::string message;  // the reason, once on stderr
  };
  const Case cases[] = {
      {"", 0, "done", ""},
      {"--set HTD=0.1", 2, "stopped", "降液管液泛!"},
      {"--set DCND=5", 2, "stopped", "目前流型数不能超过4."},
      {"--set TTD=", 2, "incomplete", "缺少 塔板厚度 TTD"},
      // The tray-type pass fails inside the common pass: no hole count, no pressure drop.
      {"--set DoD=0", 2, "incomplete", "孔径 DoD = 0 mm，必须大于零"},
      {"--set DenvD=abc", 1, "error", "气相密度 DenvD 的内容 'abc' 不是数字"},
  };
  const std::string textbook = "--case " + CaseFile("status.case");
  for (const Case& c : cases) {
    CliResult r = Calc(textbook + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << '\n' << r.err;
    ASSERT_FALSE(r.json.is_discarded()) << c.args << '\n' << r.out;
    EXPECT_EQ(r.json["status"], c.outcome) << c.args;
    EXPECT_NE(r.json["reason"].get<std::string>().find(c.message), std::string::npos) << c.args;
    EXPECT_TRUE(r.json["checks"].is_array()) << c.args;
    if (c.message.empty()) {
      // Qt may warn there (fonts, the user's logging rules); the program itself says nothing.
      EXPECT_FALSE(test::Contains(r.err, "kolvane-cli:")) << c.args << '\n' << r.err;
    } else {
      EXPECT_EQ(Count(r.err, c.message), 1) << c.args << '\n' << r.err;
    }
    if (c.status == 0) {
      EXPECT_FALSE(r.Text("nD").empty()) << c.args;
    }
  }
}

}  // namespace
}  // namespace kolvane
