#include "diagrams/LoadDiagramPainter.h"

#include <QPainter>
#include <algorithm>

#include "core/Numbers.h"
#include "diagrams/DiagramColors.h"
#include "diagrams/TrayPlan.h"

namespace kolvane {

namespace {

using chart::PenStyle;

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
  LoadDiagramPlot plot = PlanLoadDiagram(env_, data_);
  BTrayDiagramClick(graph_, plan_, env_.layout, RoundedPasses(env_.SI(Var::DCN)));
  DrawDiagram(plot);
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

void LoadDiagramPainter::DrawDiagram(const LoadDiagramPlot& plot) {
  chart::XyGraph& g = graph_;
  chart::ChartSurface& s = diagram_;
  const OperatingLine& op = plot.operating;
  g.GraphBegin(s, kDiagramBackground, kDiagramForeground, 1.0);
  g.GraphArea(0, 100, 5, 100, 80, 20, 40, 40, true);
  g.w0 = 4;
  g.GraphXAxis(clBlue, "Ls(m3/h)", 0, 0, plot.xMax, plot.xStep, 5, GridOn(env_, "垂直珊格"), false,
               true, 1);
  g.h0 = 20;
  g.GraphYAxis(clBlue, "Vs(m3/h)", 5, 0, plot.yMax, plot.yStep, 5, GridOn(env_, "水平珊格"), false,
               true, 0);
  s.font.size = 9;
  g.GraphTitle(clRed, plot.title);
  s.font.name = "宋体";
  s.pen = {clRed, PenStyle::Solid, 1};

  // Lower liquid limit, the flooding line, the upper liquid limit.
  g.GraphMoveTo(plot.flood[0].L, plot.flood[0].V);
  g.GraphLineTo(plot.weep[0].L, plot.weep[0].V);
  s.font.size = 10;
  g.GraphText(clRed, kFloodLineLabel, 0, plot.floodLabel.L, plot.floodLabel.V, -1, 0);
  g.GraphMoveTo(plot.flood[0].L, plot.flood[0].V);
  for (const DiagramPoint& p : plot.flood) {
    g.GraphLineTo(p.L, p.V);
    g.GraphMarkerHere(1, 1, 1);
  }
  g.GraphLineTo(plot.weep.back().L, plot.weep.back().V);

  g.GraphText(clRed, kWeepLineLabel, 0, plot.weepLabel.L, plot.weepLabel.V, 1, 0);
  g.GraphMoveTo(plot.weep[0].L, plot.weep[0].V);
  for (const DiagramPoint& p : plot.weep) {
    g.GraphLineTo(p.L, p.V);
    g.GraphMarkerHere(1, 1, 1);
  }

  g.GraphText(clRed, kEntrainmentLineLabel, 0, plot.entrainmentLabel.L, plot.entrainmentLabel.V, 1,
              0);
  g.GraphFunction(20, plot.entrainment, plot.entrainmentFrom, plot.entrainmentTo);

  g.GraphMarker(1, 0, 1, op.upper.L, op.upper.V);
  if (op.dottedExtension) {
    s.pen.style = PenStyle::Dot;
    g.GraphMoveTo(op.upper.L, op.upper.V);
    g.GraphLineTo(op.floodCrossing.L, op.floodCrossing.V);
    g.GraphMarker(1, 0, 1, op.floodCrossing.L, op.floodCrossing.V);
    s.pen.style = PenStyle::Solid;
  }
  g.GraphMarker(1, 0, 1, op.lower.L, op.lower.V);
  g.GraphText(clRed, kOperatingLineLabel, -1, op.design.L, op.design.V, 0, 0);
  g.GraphMarker(1, 0, 2, op.design.L, op.design.V);
  g.GraphMoveTo(op.lower.L, op.lower.V);
  g.GraphLineTo(op.upper.L, op.upper.V);
  if (op.hasWeepPoint) g.GraphMarker(3, 0, 2, op.weepPoint.L, op.weepPoint.V);
  g.GraphFlush();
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
