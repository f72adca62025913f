/*
 * Computes the diagram's lines, then plans it only when drawable, discarding the plan but keeping
 * the form fields it writes.
 */
#include "diagrams/LoadDiagramLines.h"

#include "diagrams/LoadDiagram.h"

namespace kolvane {

void LoadDiagramLines::LoadDiagramPaint() {
  if (ComputeLoadDiagramLines(env_, data_, &floodMemo_)) PlanLoadDiagram(env_, data_);
}

}  // namespace kolvane
