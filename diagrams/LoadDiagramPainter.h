#pragma once
// The load performance diagram and the tray plan on their two surfaces: recomputes the lines at
// every paint, draws both pictures, and gives the mouse read-out. The window shows the surfaces;
// the command line writes them to files; the report draws the same pictures again on its pages.
#include <optional>
#include <string>

#include "chart/xygraph.h"
#include "core/Calculation.h"
#include "diagrams/DiagramData.h"
#include "diagrams/LoadDiagram.h"
#include "diagrams/LoadDiagramDrawing.h"

namespace kolvane {

inline constexpr int kLoadDiagramWidth = 419;
inline constexpr int kLoadDiagramHeight = 260;

class LoadDiagramPainter {
 public:
  explicit LoadDiagramPainter(CalcEnv& env);

  // The paint: nothing while the diameter is being specified; otherwise the flooding line, the
  // weeping line and the drawing, each only while the case is complete.
  void LoadDiagramPaint();
  // Draws the tray plan and the diagram from the computed lines.
  void BLoadMapClick();
  // A clean diagram surface, framed, for a new or opened case; the plan keeps its picture,
  // marked out of date.
  void Restart();
  // Fades the pictures that show a drawing under "结果已过期": the case they show is no longer
  // the one the form holds. Once only; the next drawing replaces them. True when it marked one.
  bool MarkOutOfDate();
  // The diagram shows a drawing marked out of date.
  bool MarkedOutOfDate() const { return markedOutOfDate_; }
  bool PlanMarkedOutOfDate() const { return planMarked_; }

  // "L,V=<L>,<V> m3/h" at a released mouse position, or nothing when it hits no graph.
  std::optional<std::string> LoadDiagramMouseUp(chart::MouseButton button, unsigned shift, int x,
                                                int y);
  void LoadDiagramMouseDown(chart::MouseButton button, unsigned shift, int x, int y);

  const chart::ChartSurface& Diagram() const { return diagram_; }
  const chart::ChartSurface& Plan() const { return plan_; }
  const DiagramData& Data() const { return data_; }
  chart::XyGraph& Graph() { return graph_; }
  // Whether the diagram surface shows a drawing (it keeps the last one otherwise).
  bool Drawn() const { return drawn_; }
  // The labels and markers of the diagram as drawn last.
  const DiagramLayout& Layout() const { return layout_; }

  // The last drawing again, on a surface of the diagram's or the plan's size that may draw
  // through a painter onto a page; nothing before the first drawing.
  void DrawDiagramOn(chart::ChartSurface& surface) const;
  void DrawPlanOn(chart::ChartSurface& surface) const;

 private:
  CalcEnv& env_;
  DiagramData data_;
  // What the last drawing was drawn from.
  std::optional<LoadDiagramPlot> plot_;
  DiagramGrids grids_;
  TrayLayoutMM trayLayout_;
  int passes_ = 1;
  DiagramLayout layout_;
  chart::XyGraph graph_;
  chart::ChartSurface diagram_{kLoadDiagramWidth, kLoadDiagramHeight};
  chart::ChartSurface plan_;
  bool drawn_ = false;
  bool markedOutOfDate_ = false;
  bool planDrawn_ = false;
  bool planMarked_ = false;
};

}  // namespace kolvane
