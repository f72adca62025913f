# The sources of kolvane_diagrams_calc (the diagram's computations, pure C++), kept here so that
# the fuzz build's sanitized tests (fuzz/) compile the same list.
set(KOLVANE_DIAGRAMS_CALC_SOURCES FloodLine.cpp WeepLine.cpp Entrainment.cpp OperatingLine.cpp
  LoadDiagram.cpp LoadDiagramLines.cpp)
list(TRANSFORM KOLVANE_DIAGRAMS_CALC_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
