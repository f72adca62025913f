# The sources of kolvane_project, kept here so that the fuzz build (fuzz/) compiles the same list.
set(KOLVANE_PROJECT_SOURCES
  StreamTools.cpp
  FormProperties.cpp
  SaveFormData.cpp
  MruUnit.cpp
  ProjectCommands.cpp
)
list(TRANSFORM KOLVANE_PROJECT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
