#pragma once
// The load performance diagram's computations without its drawing, for runs that want no
// picture: a paint leaves the same lines, operating limits and weeping rate on the form as the
// painter's, and touches no font, image or surface.
#include "core/Calculation.h"
#include "diagrams/DiagramData.h"
#include "diagrams/FloodLine.h"

namespace kolvane {

class LoadDiagramLines {
 public:
  explicit LoadDiagramLines(CalcEnv& env) : env_(env) {}
  LoadDiagramLines(const LoadDiagramLines&) = delete;
  LoadDiagramLines& operator=(const LoadDiagramLines&) = delete;

  // The paint's computing steps: the flooding and weeping lines, then, where the painter would
  // draw, the operating line (it writes OsUD, OsDD and FallD).
  void LoadDiagramPaint();
  const DiagramData& Data() const { return data_; }

 private:
  CalcEnv& env_;
  DiagramData data_;
  // Every pass paints; one on a settled case paints the same flooding line again.
  FloodLineMemo floodMemo_;
};

}  // namespace kolvane
