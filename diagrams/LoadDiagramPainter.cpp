#include "diagrams/LoadDiagramPainter.h"

#include <QPainter>
#include <algorithm>

#include "core/Numbers.h"
#include "diagrams/DiagramColors.h"
#include "diagrams/TrayPlan.h"

namespace kolvane {

namespace {

bool GridOn(const CalcEnv& env, std::string_view key) {
  return env.settings.DefaultValue(key) == "有";
}

void StampOutOfDate(chart::ChartSurface& s) {
  QPainter(&s.Image()).fillRect(s.Image().rect(), QColor(255, 255, 255, 170));
  s.font.name = "宋体";
  s.font.size = std::max(9, s.Width() / 20);
  s.font.bold = true;
  s.font.color = clRed;
  const std::string text = kResultsOutOfDate;
  s.TextOut((s.Width() - s.TextWidth(text)) / 2, (s.Height() - s.TextHeight(text)) / 2, text);
}

}  // namespace

LoadDiagramPainter::LoadDiagramPainter(CalcEnv& env)
    : env_(env), plan_(kTrayPlanSize, kTrayPlanSize) {}

void LoadDiagramPainter::LoadDiagramPaint() {
  if (ComputeLoadDiagramLines(env_, data_)) BLoadMapClick();
}

void LoadDiagramPainter::BLoadMapClick() {
  plot_ = PlanLoadDiagram(env_, data_);
  grids_ = {GridOn(env_, "垂直珊格"), GridOn(env_, "水平珊格")};
  trayLayout_ = env_.layout;
  passes_ = RoundedPasses(env_.SI(Var::DCN));
  BTrayDiagramClick(graph_, plan_, trayLayout_, passes_);
  layout_ = DrawLoadDiagram(graph_, diagram_, *plot_, grids_);
  drawn_ = planDrawn_ = true;
  markedOutOfDate_ = planMarked_ = false;
}

void LoadDiagramPainter::Restart() {
  graph_.GraphBegin(diagram_, kDiagramBackground, kDiagramForeground, 1.0);
  drawn_ = markedOutOfDate_ = false;
  // The plan keeps its picture, which is of the case before.
  MarkOutOfDate();
}

bool LoadDiagramPainter::MarkOutOfDate() {
  bool marked = false;
  if (drawn_ && !markedOutOfDate_) {
    StampOutOfDate(diagram_);
    markedOutOfDate_ = marked = true;
  }
  if (planDrawn_ && !planMarked_) {
    StampOutOfDate(plan_);
    planMarked_ = marked = true;
  }
  return marked;
}

void LoadDiagramPainter::DrawDiagramOn(chart::ChartSurface& surface) const {
  if (!plot_) return;
  chart::XyGraph graph;
  DrawLoadDiagram(graph, surface, *plot_, grids_);
}

void LoadDiagramPainter::DrawPlanOn(chart::ChartSurface& surface) const {
  if (!plot_) return;
  chart::XyGraph graph;
  BTrayDiagramClick(graph, surface, trayLayout_, passes_);
}

void LoadDiagramPainter::LoadDiagramMouseDown(chart::MouseButton button, unsigned shift, int x,
                                              int y) {
  graph_.GraphMouseDown(button, shift, x, y);
}

std::optional<std::string> LoadDiagramPainter::LoadDiagramMouseUp(chart::MouseButton button,
                                                                  unsigned shift, int x, int y) {
  graph_.GraphMouseUp(button, shift, x, y);
  // A release outside every graph, or before any drawing, leaves the status bar as it was.
  if (graph_.CurrentGraph() == nullptr) return std::nullopt;
  // Axes of a drawing out of date read loads of another case.
  if (markedOutOfDate_) return std::nullopt;
  auto [L, V] = graph_.GraphToData(x, y);
  return "L,V=" + FormatGeneral(L, 6, 0) + "," + FormatGeneral(V, 6, 0) + " m3/h";
}

}  // namespace kolvane
