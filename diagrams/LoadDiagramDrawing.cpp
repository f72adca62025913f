#include "diagrams/LoadDiagramDrawing.h"

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/Numbers.h"
#include "diagrams/DiagramColors.h"

namespace kolvane {

namespace {

using chart::PenStyle;

// Samples of the entrainment line over the grid, for the axis and the labels' obstacles.
constexpr int kEntrainmentSamples = 41;
// Room left above the highest line of a limited axis, for a label.
constexpr double kHeadroom = 1.15;
// Between a label and another, and between the design point's disc and its label.
constexpr int kLabelGap = 2;
constexpr int kMarkerClearance = 8;
// A crossing of another line weighs more than one of the label's own line.
constexpr int kOtherLineWeight = 4;

std::vector<DiagramPoint> EntrainmentSamples(const LoadDiagramPlot& plot) {
  std::vector<DiagramPoint> points;
  if (!plot.entrainment) return points;
  const double from = plot.entrainmentFrom, to = plot.entrainmentTo;
  for (int i = 0; i < kEntrainmentSamples; ++i) {
    const double L = from + (to - from) * i / (kEntrainmentSamples - 1);
    const double V = plot.entrainment(L);
    if (std::isfinite(V)) points.push_back({L, V});
  }
  return points;
}

// Whether the segment a-b passes through the rectangle (Liang-Barsky).
bool Meets(QPointF a, QPointF b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// Where labels may go and what they must keep clear of, in surface pixels.
class LabelPlacer {
 public:
  explicit LabelPlacer(QRect bounds) : bounds_(bounds) {}

  // A marker no label may cover.
  void Block(const QRect& box) { blocked_.push_back(box); }
  // A line labels should not cross; returns its index for LabelOf.
  int AddLine(std::vector<QPoint> points) {
    std::vector<QPointF> centres;
    for (QPoint p : points)
      centres.emplace_back(p.x() + 0.5, p.y() + 0.5);
    lines_.push_back(std::move(centres));
    return static_cast<int>(lines_.size()) - 1;
  }

  // The first candidate, in order of preference, that lies within the plot, covers no label or
  // marker and crosses no line; failing that the one that crosses fewest, its own line counting
  // least; failing any, the best place anywhere in the plot. Nothing when no place is free.
  std::optional<QRect> Place(const std::vector<QRect>& candidates, int ownLine) {
    std::optional<QRect> best = Best(candidates, ownLine);
    if (!best && !candidates.empty()) best = Best(Anywhere(candidates.front().size()), ownLine);
    if (best) labels_.push_back(*best);
    return best;
  }

 private:
  bool Free(const QRect& box) const {
    if (!bounds_.contains(box)) return false;
    const QRect spaced = box.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
    for (const QRect& label : labels_)
      if (spaced.intersects(label)) return false;
    for (const QRect& marker : blocked_)
      if (box.intersects(marker)) return false;
    return true;
  }

  int Crossings(const QRect& box, int ownLine) const {
    const QRectF area(box.left(), box.top(), box.width(), box.height());
    int score = 0;
    for (size_t k = 0; k < lines_.size(); ++k) {
      const std::vector<QPointF>& line = lines_[k];
      for (size_t i = 1; i < line.size(); ++i) {
        if (Meets(line[i - 1], line[i], area))
          score += static_cast<int>(k) == ownLine ? 1 : kOtherLineWeight;
      }
    }
    return score;
  }

  std::optional<QRect> Best(const std::vector<QRect>& candidates, int ownLine) const {
    std::optional<QRect> best;
    int bestScore = 0;
    for (const QRect& box : candidates) {
      if (!Free(box)) continue;
      const int score = Crossings(box, ownLine);
      if (score == 0) return box;
      if (!best || score < bestScore) {
        best = box;
        bestScore = score;
      }
    }
    return best;
  }

  std::vector<QRect> Anywhere(QSize size) const {
    constexpr int kStep = 4;
    std::vector<QRect> boxes;
    for (int y = bounds_.top(); y + size.height() - 1 <= bounds_.bottom(); y += kStep) {
      for (int x = bounds_.left(); x + size.width() - 1 <= bounds_.right(); x += kStep)
        boxes.emplace_back(QPoint(x, y), size);
    }
    return boxes;
  }

  QRect bounds_;
  std::vector<QRect> blocked_;
  std::vector<QRect> labels_;
  std::vector<std::vector<QPointF>> lines_;
};

// Grid indices nearest the preferred one first.
std::vector<int> IndicesFrom(int preferred, int count) {
  std::vector<int> order{preferred};
  for (int d = 1; d < count; ++d) {
    for (int i : {preferred - d, preferred + d})
      if (i >= 0 && i < count) order.push_back(i);
  }
  return order;
}

// Boxes centred on each anchor, on the preferred side of the line first (the text's edge at the
// point, then a little off it), then on the other.
std::vector<QRect> AlongLine(const std::vector<QPoint>& anchors, QSize size, bool above) {
  std::vector<QRect> boxes;
  for (bool side : {above, !above}) {
    for (QPoint p : anchors) {
      for (int gap : {0, 3}) {
        const int top = side ? p.y() - size.height() - gap : p.y() + gap;
        boxes.emplace_back(QPoint(p.x() - size.width() / 2, top), size);
      }
    }
  }
  return boxes;
}

// Beside the design point, clear of its disc: to its left first, then around it, then along
// the operating line.
std::vector<QRect> BesidePoint(QPoint d, QPoint lower, QPoint upper, QSize size) {
  const int w = size.width(), h = size.height(), c = kMarkerClearance;
  const QPoint corners[] = {
      {d.x() - c - w, d.y() - h / 2}, {d.x() + c, d.y() - h / 2}, {d.x() - c - w, d.y() - c - h},
      {d.x() + c, d.y() - c - h},     {d.x() - c - w, d.y() + c}, {d.x() + c, d.y() + c},
      {d.x() - w / 2, d.y() - c - h}, {d.x() - w / 2, d.y() + c},
  };
  std::vector<QRect> boxes;
  for (QPoint corner : corners)
    boxes.emplace_back(corner, size);
  for (double t : {0.25, 0.75, 0.5, 0.1, 0.9}) {
    const QPoint q(static_cast<int>(std::lround(lower.x() + t * (upper.x() - lower.x()))),
                   static_cast<int>(std::lround(lower.y() + t * (upper.y() - lower.y()))));
    boxes.emplace_back(QPoint(q.x() - 3 - w, q.y() - h / 2), size);
    boxes.emplace_back(QPoint(q.x() + 3, q.y() - h / 2), size);
  }
  return boxes;
}

// Along the top of the plot over the column where a line above it comes nearest.
std::vector<QRect> UnderTheTop(const QRect& plot, int column, QSize size) {
  std::vector<QRect> boxes;
  for (int row = 0; row < 2; ++row) {
    const int top = plot.top() + 2 + row * (size.height() + kLabelGap + 1);
    for (int shift = 0; shift <= plot.width(); shift += 10) {
      for (int sign : {-1, 1}) {
        boxes.emplace_back(QPoint(column - size.width() / 2 + sign * shift, top), size);
        if (shift == 0) break;
      }
    }
  }
  return boxes;
}

QRect MarkerBox(const chart::PendingMarker& m) {
  if (m.kind == 0 || m.size <= 1) return QRect(m.x, m.y, 1, 1);
  const int c = m.size / 2, e = c + c / 2;
  // The outline's own width and a pixel beyond it.
  const int pad = std::max(m.penWidth, 1);
  if (m.kind == 3)
    return QRect(m.x - c - pad, m.y - e - pad, 2 * c + 1 + 2 * pad, c + e + 1 + 2 * pad);
  return QRect(m.x - c - pad, m.y - c - pad, 2 * c + 1 + 2 * pad, 2 * c + 1 + 2 * pad);
}

struct LineLabel {
  const char* name;
  std::vector<DiagramPoint> points;  // at the grid's liquid loads
  int preferred;                     // the grid point the method anchors it on
  bool above;                        // the side the method writes it on
  int line;                          // its index in the placer
};

}  // namespace

DiagramAxis VerticalAxis(const LoadDiagramPlot& plot) {
  const DiagramAxis asPlanned{plot.yMax, plot.yStep, false};
  const OperatingLine& op = plot.operating;
  const double design = op.design.V;
  if (!(design > 0) || !std::isfinite(design)) return asPlanned;
  const double far = kFarOutside * design;
  if (!(plot.yMax > far)) return asPlanned;
  double needed = design;
  auto take = [&needed](double V) {
    if (std::isfinite(V)) needed = std::max(needed, V);
  };
  take(op.upper.V);
  take(op.lower.V);
  if (op.dottedExtension) take(op.floodCrossing.V);
  for (const DiagramPoint& p : plot.weep)
    take(p.V);
  auto takeNear = [&](double V) {
    if (V <= far) take(V);
  };
  for (const DiagramPoint& p : plot.flood)
    takeNear(p.V);
  for (const DiagramPoint& p : EntrainmentSamples(plot))
    takeNear(p.V);
  const double top = kHeadroom * needed;
  if (!(top < plot.yMax)) return asPlanned;
  return {top, 0, true};
}

std::string RoundedLoad(double load) {
  if (!std::isfinite(load)) return "-";
  if (load == 0) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(load))));
  const double unit = std::pow(10.0, magnitude - 2);
  const double rounded = std::round(load / unit) * unit;
  if (std::fabs(rounded) < 1000) return FormatGeneral(rounded, 3, 0);
  const long long whole = std::llround(rounded);
  std::string digits = std::to_string(std::llabs(whole));
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return (whole < 0 ? "-" : "") + digits;
}

DiagramLayout DrawLoadDiagram(chart::XyGraph& g, chart::ChartSurface& s,
                              const LoadDiagramPlot& plot, DiagramGrids grids) {
  DiagramLayout layout;
  const OperatingLine& op = plot.operating;
  const DiagramAxis axis = VerticalAxis(plot);
  g.GraphBegin(s, kDiagramBackground, kDiagramForeground, 1.0);
  g.GraphArea(0, 100, 5, 100, 80, 20, 40, 40, true);
  g.w0 = 4;
  g.GraphXAxis(clBlue, "Ls(m3/h)", 0, 0, plot.xMax, plot.xStep, 5, grids.vertical, false, true, 1);
  g.h0 = 20;
  g.GraphYAxis(clBlue, "Vs(m3/h)", 5, 0, axis.yMax, axis.yStep, 5, grids.horizontal, false, true,
               0);
  s.font.size = 9;
  g.GraphTitle(clRed, plot.title);
  const chart::GraphAreaState* area = g.CurrentGraph();
  if (area == nullptr || !area->valid || !area->x.declared || !area->y.declared) {
    g.GraphFlush();
    return layout;
  }
  const QRect plotArea(QPoint(area->left, area->Top()), QPoint(area->Right(), area->bottom));
  // Inside the axes: the labels stay off the axis lines, their ticks and the title.
  layout.plot = plotArea.adjusted(1, 0, 0, -1);
  layout.axisLimited = axis.limited;
  // Lines above a limited axis stop at the plot's edge.
  if (axis.limited) s.SetClip(plotArea);
  s.font.name = "宋体";
  // Markers of size 0 take the font's size: circles 11 pixels across.
  s.font.size = 10;
  s.pen = {clRed, PenStyle::Solid, 1};

  // Lower liquid limit, the flooding line, the upper liquid limit, the weeping line, the
  // entrainment line.
  g.GraphMoveTo(plot.flood[0].L, plot.flood[0].V);
  g.GraphLineTo(plot.weep[0].L, plot.weep[0].V);
  g.GraphMoveTo(plot.flood[0].L, plot.flood[0].V);
  for (const DiagramPoint& p : plot.flood) {
    g.GraphLineTo(p.L, p.V);
    g.GraphMarkerHere(1, 1, 1);
  }
  g.GraphLineTo(plot.weep.back().L, plot.weep.back().V);
  g.GraphMoveTo(plot.weep[0].L, plot.weep[0].V);
  for (const DiagramPoint& p : plot.weep) {
    g.GraphLineTo(p.L, p.V);
    g.GraphMarkerHere(1, 1, 1);
  }
  g.GraphFunction(20, plot.entrainment, plot.entrainmentFrom, plot.entrainmentTo);

  // The operating line, its limits, the design point and the design's weeping point.
  g.GraphMarker(1, 0, 1, op.upper.L, op.upper.V);
  if (op.dottedExtension) {
    s.pen.style = PenStyle::Dot;
    g.GraphMoveTo(op.upper.L, op.upper.V);
    g.GraphLineTo(op.floodCrossing.L, op.floodCrossing.V);
    g.GraphMarker(1, 0, 1, op.floodCrossing.L, op.floodCrossing.V);
    s.pen.style = PenStyle::Solid;
  }
  g.GraphMarker(1, 0, 1, op.lower.L, op.lower.V);
  g.GraphMarker(1, 0, 2, op.design.L, op.design.V);
  g.GraphMoveTo(op.lower.L, op.lower.V);
  g.GraphLineTo(op.upper.L, op.upper.V);
  if (op.hasWeepPoint) g.GraphMarker(3, 0, 2, op.weepPoint.L, op.weepPoint.V);

  // The labels, clear of each other and of every marker.
  s.SetClip(std::nullopt);
  LabelPlacer placer(layout.plot);
  for (const chart::PendingMarker& m : g.PendingMarkers()) {
    layout.markers.push_back(MarkerBox(m));
    placer.Block(layout.markers.back());
  }
  auto pixels = [&g](const std::vector<DiagramPoint>& points) {
    std::vector<QPoint> out;
    for (const DiagramPoint& p : points)
      out.push_back(g.GraphToPixel(p.L, p.V));
    return out;
  };
  const std::vector<DiagramPoint> flood(plot.flood.begin(), plot.flood.end());
  const std::vector<DiagramPoint> weep(plot.weep.begin(), plot.weep.end());
  const int floodLine = placer.AddLine(pixels(flood));
  const int weepLine = placer.AddLine(pixels(weep));
  const int entrainmentLine = placer.AddLine(pixels(EntrainmentSamples(plot)));
  placer.AddLine(pixels({plot.flood.front(), plot.weep.front()}));
  placer.AddLine(pixels({plot.flood.back(), plot.weep.back()}));
  std::vector<DiagramPoint> operating{op.lower, op.upper};
  if (op.dottedExtension) operating.push_back(op.floodCrossing);
  const int operatingLine = placer.AddLine(pixels(operating));

  s.font.color = clRed;
  auto draw = [&](const std::string& text, const std::vector<QRect>& candidates, int line) {
    if (const std::optional<QRect> box = placer.Place(candidates, line)) {
      s.TextOut(box->left(), box->top(), text);
      layout.labels.push_back({text, *box});
    }
  };
  auto size = [&s](const std::string& text) {
    return QSize(s.TextWidth(text), s.TextHeight(text));
  };

  draw(kOperatingLineLabel,
       BesidePoint(g.GraphToPixel(op.design.L, op.design.V), g.GraphToPixel(op.lower.L, op.lower.V),
                   g.GraphToPixel(op.upper.L, op.upper.V), size(kOperatingLineLabel)),
       operatingLine);

  // Each line labelled where the method labels it, or as near there as is free. The
  // entrainment line is anchored on the grid's liquid loads, as the method's label is.
  std::vector<DiagramPoint> entrainmentAnchors;
  for (const DiagramPoint& p : plot.flood) {
    const double V =
        plot.entrainment ? plot.entrainment(p.L) : std::numeric_limits<double>::quiet_NaN();
    entrainmentAnchors.push_back({p.L, V});
  }
  const LineLabel lineLabels[] = {
      {kFloodLineLabel, flood, 16, true, floodLine},
      {kWeepLineLabel, weep, 12, false, weepLine},
      {kEntrainmentLineLabel, entrainmentAnchors, 4, false, entrainmentLine},
  };
  for (const LineLabel& label : lineLabels) {
    std::vector<QPoint> anchors;
    double lowest = std::numeric_limits<double>::quiet_NaN();
    DiagramPoint lowestPoint;
    for (int i : IndicesFrom(label.preferred, kDiagramGridPoints)) {
      const DiagramPoint& p = label.points[static_cast<size_t>(i)];
      if (!std::isfinite(p.V)) continue;
      anchors.push_back(g.GraphToPixel(p.L, p.V));
      if (!(p.V >= lowest)) {
        lowest = p.V;
        lowestPoint = p;
      }
    }
    if (anchors.empty()) continue;
    if (lowest > axis.yMax) {
      // Wholly above the axis: said at the top, over where it comes nearest.
      const std::string text = std::string(label.name) + " ↑ " + RoundedLoad(lowest) + " m3/h";
      const int column = g.GraphToPixel(lowestPoint.L, 0).x();
      draw(text, UnderTheTop(layout.plot, column, size(text)), label.line);
      continue;
    }
    draw(label.name, AlongLine(anchors, size(label.name), label.above), label.line);
  }

  if (axis.limited) s.SetClip(plotArea);
  g.GraphFlush();
  s.SetClip(std::nullopt);
  return layout;
}

}  // namespace kolvane
