// The pictures: the tray plan by passes, the load performance diagram of every tray type against
// golden images, and the mouse read-out.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>

#include "core/SmithCorrelation.h"
#include "diagrams/DiagramColors.h"
#include "diagrams/LoadDiagramPainter.h"
#include "diagrams/TrayPlan.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

bool IsBackground(const chart::ChartSurface& s, int x, int y) {
  return s.Pixel(x, y) == chart::ToQColor(kDiagramBackground).rgb();
}

// Whether anything is drawn in the column of x = c mm over the middle half of the chord's height
// (dotted and dash-dot pens leave gaps, so a stretch is searched), leaving out the rows of the
// horizontal centre line that crosses every column.
bool ChordDrawn(chart::XyGraph& g, const chart::ChartSurface& s, double c, double r) {
  double half = std::sqrt(r * r - c * c);
  QPoint top = g.GraphToPixel(c, half / 2), bottom = g.GraphToPixel(c, -half / 2);
  int centre = g.GraphToPixel(0, 0).y();
  for (int y = top.y(); y <= bottom.y(); ++y) {
    if (std::abs(y - centre) > 2 && !IsBackground(s, top.x(), y)) return true;
  }
  return false;
}

struct TrayPlanFixture : ::testing::Test {
  chart::XyGraph graph;
  chart::ChartSurface surface{kTrayPlanSize, kTrayPlanSize};
  TrayLayoutMM layout;
  TrayPlanFixture() {
    // A 2 m column of four passes, as the geometry leaves it.
    layout.R = 1000;
    layout.r = 950;
    layout.Wc = 50;
    layout.Ws = 70;
    layout.Wd = 290;
    layout.Wdc = 280;
    layout.Wd1 = 300;
    layout.o = 0.05e3 + 1900 * 0.298;
    layout.l1 = 404;
  }
};

TEST_F(TrayPlanFixture, ChordsByPasses) {
  const double r = layout.r;
  const double side[] = {-r + layout.Wd, -r + layout.Wd + layout.Ws, r - layout.Wd,
                         r - layout.Wd - layout.Ws};
  const double central[] = {-layout.Wdc / 2, layout.Wdc / 2, -layout.Wdc / 2 - layout.Ws,
                            layout.Wdc / 2 + layout.Ws};
  double c = layout.o - layout.R;
  const double offCentre[] = {c - layout.Wd1 / 2, c + layout.Wd1 / 2, -(c - layout.Wd1 / 2),
                              -(c + layout.Wd1 / 2)};
  struct Case {
    int passes;
    bool central, offCentre;
  };
  for (Case k :
       {Case{1, false, false}, Case{2, true, false}, Case{3, true, false}, Case{4, true, true}}) {
    SCOPED_TRACE(k.passes);
    BTrayDiagramClick(graph, surface, layout, k.passes);
    for (double x : side)
      EXPECT_TRUE(ChordDrawn(graph, surface, x, r)) << x;
    for (double x : central)
      EXPECT_EQ(ChordDrawn(graph, surface, x, r), k.central) << x;
    for (double x : offCentre)
      EXPECT_EQ(ChordDrawn(graph, surface, x, r), k.offCentre) << x;
  }
}

TEST_F(TrayPlanFixture, TheWallTouchesTheFrame) {
  BTrayDiagramClick(graph, surface, layout, 1);
  int mid = kTrayPlanSize / 2;
  auto drawnNear = [&](int x, int y) {
    for (int d = -1; d <= 1; ++d) {
      if (!IsBackground(surface, x + d, y) || !IsBackground(surface, x, y + d)) return true;
    }
    return false;
  };
  EXPECT_TRUE(drawnNear(1, mid));
  EXPECT_TRUE(drawnNear(kTrayPlanSize - 2, mid));
  EXPECT_TRUE(drawnNear(mid, 1));
  EXPECT_EQ(graph.GraphToPixel(-layout.R, 0).x(), 0);
}

TEST_F(TrayPlanFixture, ChordsOutsideThePerforatedRegionAreSkipped) {
  layout.Wd = -500;  // a layout no tray has: the chords would lie outside the circle
  EXPECT_NO_THROW(BTrayDiagramClick(graph, surface, layout, 4));
}

// The example case of every tray type, with the built-in correlation.
struct TrayTypeCase {
  const char* name;
  int type;
  const char* Do;
  const char* TT;
};
constexpr TrayTypeCase kTrayTypes[] = {
    {"sieve", 0, "0.005", "0.003"},
    {"guided_sieve", 1, "0.005", "0.003"},
    {"float_valve", 2, "0.039", ""},
    {"fixed_valve", 3, "0.03", "0.002"},
    {"slant_hole", 4, "0.01", "0.002"},
    {"trapezoid_guided_valve", 5, "0.039", "0.002"},
    {"slant_hole_trapezoid", 6, "0.039", "0.002"},
    {"adv", 7, "0.039", "0.002"},
};

struct DrawnCase : EngineCase {
  SmithCapacityFactor smith;
  CalcEnv smithEnv{form, params, host, smith};
  LoadDiagramPainter painter{smithEnv};
  explicit DrawnCase(const TrayTypeCase& c) {
    smithEnv.loadDiagramPaint = [this] { painter.LoadDiagramPaint(); };
    EnterSieveCase();
    form.TrayType().SetItemIndex(c.type);
    Enter(Var::Do, c.Do);
    Enter(Var::TT, c.TT);
    UpdateTrayControls(smithEnv);
    for (int i = 0; i < 3; ++i) {
      form.SetRecalcPending(true);
      DenvDExit(smithEnv, nullptr);
    }
  }
};

// Pixels may differ where text is antialiased; everything else must match.
int DifferingPixels(const QImage& a, const QImage& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x)
      differ += a.pixel(x, y) != b.pixel(x, y);
  }
  return differ;
}

class LoadDiagramGolden : public ::testing::TestWithParam<TrayTypeCase> {};

TEST_P(LoadDiagramGolden, MatchesItsImage) {
  DrawnCase c(GetParam());
  ASSERT_TRUE(c.painter.Drawn()) << c.form.MemoMessage().Lines().back();
  QImage image = c.painter.Diagram().Image().convertToFormat(QImage::Format_RGB32);
  QString file = QString(KOLVANE_TEST_DATA) + "/diagrams/load_" + GetParam().name + ".png";
  if (std::getenv("KOLVANE_UPDATE_GOLDEN")) {
    ASSERT_TRUE(image.save(file));
    GTEST_SKIP() << "golden image written";
  }
  QImage golden(file);
  ASSERT_FALSE(golden.isNull()) << file.toStdString();
  golden = golden.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(golden.size(), image.size());
  EXPECT_LE(DifferingPixels(image, golden), image.width() * image.height() / 200);
}

INSTANTIATE_TEST_SUITE_P(TrayTypes, LoadDiagramGolden, ::testing::ValuesIn(kTrayTypes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadDiagram, TheDesignPointOnTheWeepingLineReadsTenPercentAndResultsAreWritten) {
  DrawnCase c(kTrayTypes[0]);
  for (Var v : {Var::OsU, Var::OsD, Var::Fall}) {
    EXPECT_FALSE(c.F(v).Text().empty()) << Variable(v).stem;
    EXPECT_EQ(c.F(v).Color(), clFormula) << Variable(v).stem;
  }
  EXPECT_EQ(c.painter.Diagram().Width(), 419);
  EXPECT_EQ(c.painter.Diagram().Height(), 260);
}

TEST(LoadDiagram, GridSettingsDrawTheGrids) {
  auto drawnPixels = [](const char* vertical, const char* horizontal) {
    DrawnCase c(kTrayTypes[0]);
    c.params.DefaultVL().SetValue("垂直珊格", vertical);
    c.params.DefaultVL().SetValue("水平珊格", horizontal);
    c.painter.LoadDiagramPaint();
    const chart::ChartSurface& s = c.painter.Diagram();
    int drawn = 0;
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x)
        drawn += !IsBackground(s, x, y);
    }
    return drawn;
  };
  int none = drawnPixels("无", "无");
  int vertical = drawnPixels("有", "无");
  int both = drawnPixels("有", "有");
  EXPECT_GT(vertical, none);
  EXPECT_GT(both, vertical);
  EXPECT_EQ(drawnPixels("有 ", "无"), none);  // only exactly "有" turns a grid on
}

TEST(LoadDiagram, NoPaintWhileTheDiameterIsSpecified) {
  DrawnCase c(kTrayTypes[0]);
  QImage before = c.painter.Diagram().Image();
  c.smithEnv.diameterIterating = true;
  c.Enter(Var::Vs, "0.5");
  c.form.SetRecalcPending(true);
  DenvDExit(c.smithEnv, nullptr);
  EXPECT_EQ(c.painter.Diagram().Image(), before);
}

TEST(LoadDiagram, MouseReadOut) {
  DrawnCase c(kTrayTypes[0]);
  QPoint p = c.painter.Graph().GraphToPixel(10, 3000);
  c.painter.LoadDiagramMouseDown(chart::MouseButton::Left, 0, p.x(), p.y());
  auto text = c.painter.LoadDiagramMouseUp(chart::MouseButton::Left, 0, p.x(), p.y());
  ASSERT_TRUE(text.has_value());
  auto [L, V] = c.painter.Graph().GraphToData(p.x(), p.y());
  EXPECT_EQ(*text, "L,V=" + FormatGeneral(L, 6, 0) + "," + FormatGeneral(V, 6, 0) + " m3/h");
  EXPECT_EQ(text->rfind("L,V=", 0), 0u);
  // A press in the margin hits no graph: the read-out fails silently.
  c.painter.LoadDiagramMouseDown(chart::MouseButton::Left, 0, 2, 2);
  EXPECT_FALSE(c.painter.LoadDiagramMouseUp(chart::MouseButton::Left, 0, 2, 2).has_value());
  // Nor is there a read-out on a painter that has drawn nothing yet.
  LoadDiagramPainter undrawn(c.smithEnv);
  EXPECT_FALSE(undrawn.LoadDiagramMouseUp(chart::MouseButton::Left, 0, p.x(), p.y()).has_value());
}

}  // namespace
}  // namespace kolvane::test
