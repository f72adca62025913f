# The sources of kolvane_correlations (the published correlations beside the method, pure C++),
# kept here as the other subsystems keep theirs.
set(KOLVANE_CORRELATIONS_SOURCES
  RangeNote.cpp
  FairFlooding.cpp
  KisterHaasFlooding.cpp
  DowncomerCapacity.cpp
  SystemFactor.cpp
  TrayCoverage.cpp
  CrossChecks.cpp
  CrossChecksJson.cpp
  SecondOpinion.cpp
)
list(TRANSFORM KOLVANE_CORRELATIONS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
