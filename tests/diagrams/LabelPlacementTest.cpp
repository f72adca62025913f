// Where the load performance diagram puts its labels: never over each other or a marker, over
// the reference cases of every tray type and at high vapour densities, where the entrainment
// line lies far above the operating point and the vertical axis stops below it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagrams/LoadDiagramPainter.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

using nlohmann::json;

const json& Reference() {
  static const json data = [] {
    std::ifstream in(std::string(KOLVANE_TEST_DATA) + "/../reference/expected.json");
    return json::parse(in);
  }();
  return data;
}

struct PaintedCase : EngineCase {
  LoadDiagramPainter painter{env};
  PaintedCase() {
    env.loadDiagramPaint = [this] { painter.LoadDiagramPaint(); };
  }
  void Settle() {
    for (int pass = 0; pass < 3; ++pass)
      Pass();
  }
};

std::string Describe(const DiagramLayout& layout) {
  std::string text;
  for (const DiagramLabel& label : layout.labels) {
    const QRect& b = label.box;
    text += label.text + " at " + std::to_string(b.left()) + "," + std::to_string(b.top()) + " " +
            std::to_string(b.width()) + "x" + std::to_string(b.height()) + "\n";
  }
  return text;
}

// Every label drawn, inside the plot, clear of the others and of every marker.
void ExpectLabelsClear(const DiagramLayout& layout, size_t labels) {
  SCOPED_TRACE(Describe(layout));
  EXPECT_EQ(layout.labels.size(), labels);
  for (size_t i = 0; i < layout.labels.size(); ++i) {
    const QRect& box = layout.labels[i].box;
    EXPECT_TRUE(layout.plot.contains(box)) << layout.labels[i].text;
    for (size_t j = i + 1; j < layout.labels.size(); ++j)
      EXPECT_FALSE(box.intersects(layout.labels[j].box))
          << layout.labels[i].text << " / " << layout.labels[j].text;
    for (const QRect& marker : layout.markers)
      EXPECT_FALSE(box.intersects(marker)) << layout.labels[i].text;
  }
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& [name, c] : Reference().items())
    names.push_back(name);
  return names;
}

class ReferenceDiagram : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceDiagram, LabelsKeepClearOfEachOtherAndOfTheMarkers) {
  const json& c = Reference().at(GetParam());
  PaintedCase p;
  for (const auto& [stem, text] : c.at("inputs").items())
    p.form.Find<TEdit>(stem + "D")->SetText(text);
  p.form.TrayType().SetItemIndex(c.at("tray_type"));
  p.form.Arrangement().SetItemIndex(c.at("arrangement"));
  p.form.ValveWeight().SetItemIndex(c.at("valve_weight"));
  UpdateTrayControls(p.env);
  p.Settle();
  ASSERT_TRUE(p.painter.Drawn()) << p.Messages().back();
  // The method's own axis where every line lies near the operating point.
  EXPECT_FALSE(p.painter.Layout().axisLimited);
  ExpectLabelsClear(p.painter.Layout(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceDiagram, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

// The sieve case with a dense vapour at a small load: the entrainment line lies several times
// above the operating point, which the method's axis squeezed into a strip at the bottom.
TEST(HighVapourDensity, TheAxisStopsBelowAFarLineWhoseLabelSaysWhereItLies) {
  struct Case {
    const char* Denv;  // kg/m3
    const char* Vs;    // m3/s
    const char* Ls;    // m3/s
  } cases[] = {
      {"40", "0.25", "0.0055"},
      {"20", "0.25", "0.002"},
      {"60", "0.2", "0.004"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.Denv) + " kg/m3");
    PaintedCase p;
    p.EnterSieveCase();
    p.Enter(Var::Denv, k.Denv);
    p.Enter(Var::Vs, k.Vs);
    p.Enter(Var::Ls, k.Ls);
    p.Settle();
    ASSERT_TRUE(p.painter.Drawn()) << p.Messages().back();
    const DiagramLayout& layout = p.painter.Layout();
    EXPECT_TRUE(layout.axisLimited);
    ExpectLabelsClear(layout, 4);
    // The operating point stays well inside the plot, not on its floor.
    const chart::GraphAreaState* area = p.painter.Graph().CurrentGraph();
    ASSERT_NE(area, nullptr);
    const double design = 3600 * p.SI(Var::Vs);
    EXPECT_GT(design, 0.2 * area->y.hi);
    bool said = false;
    for (const DiagramLabel& label : layout.labels)
      said |= label.text.starts_with("雾末夹带线 ↑ ") && label.text.ends_with(" m3/h");
    EXPECT_TRUE(said);
  }
}

TEST(VerticalAxis, LimitedOnlyWhereALineLiesFarAboveTheDesignLoad) {
  LoadDiagramPlot plot;
  plot.yMax = 2000;
  plot.yStep = -50;
  plot.operating.design = {10, 900};
  plot.operating.upper = {20, 1800};
  plot.operating.lower = {2, 180};
  for (int i = 0; i < kDiagramGridPoints; ++i) {
    const double L = 2 + i;
    plot.flood[static_cast<size_t>(i)] = {L, 1900 - 10.0 * i};
    plot.weep[static_cast<size_t>(i)] = {L, 400};
  }
  plot.entrainmentFrom = 2;
  plot.entrainmentTo = 22;
  plot.entrainment = [](double) { return 1950.0; };
  // Every line within three times the design load: the axis as the method plans it.
  DiagramAxis axis = VerticalAxis(plot);
  EXPECT_FALSE(axis.limited);
  EXPECT_EQ(axis.yMax, 2000);
  EXPECT_EQ(axis.yStep, -50);
  // The entrainment line ten times higher: the axis keeps the flooding line with some room.
  plot.entrainment = [](double) { return 9000.0; };
  plot.yMax = 9400;
  axis = VerticalAxis(plot);
  EXPECT_TRUE(axis.limited);
  EXPECT_NEAR(axis.yMax, 1.15 * 1900, 1e-9);
  EXPECT_EQ(axis.yStep, 0);
  // No design load to measure by: as planned.
  plot.operating.design.V = 0;
  EXPECT_FALSE(VerticalAxis(plot).limited);
}

TEST(RoundedLoad, ThreeFiguresWithThousandsGrouped) {
  struct Case {
    double load;
    const char* text;
  } cases[] = {
      {8996, "9,000"},  {5682.4, "5,680"}, {24567, "24,600"}, {1234567, "1,230,000"},
      {999.6, "1,000"}, {123.4, "123"},    {0.5, "0.5"},      {-4321, "-4,320"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundedLoad(c.load), c.text) << c.load;
}

}  // namespace
}  // namespace kolvane::test
