# The sources of kolvane_settings, kept here so that the fuzz build (fuzz/) compiles the same list.
set(KOLVANE_SETTINGS_SOURCES
  ValueList.cpp
  UnitParams.cpp
  CellRules.cpp
  ReportSettings.cpp
  GbkIniFile.cpp
)
list(TRANSFORM KOLVANE_SETTINGS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
