# Generates core/BuildInfo.h (include "core/BuildInfo.h"): the project's version and where the
# installed programs find their data. Included by the project and by the fuzz project, which
# builds the service's main too.
include(GNUInstallDirs)
if(CMAKE_PROJECT_NAME STREQUAL "kolvane")
  set(KOLVANE_VERSION ${PROJECT_VERSION})
else()
  # The version has one home, the main project's project() line.
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt KOLVANE_PROJECT_LINE
    REGEX "^project\\(kolvane VERSION ")
  string(REGEX MATCH "VERSION ([0-9.]+)" KOLVANE_VERSION_MATCH "${KOLVANE_PROJECT_LINE}")
  set(KOLVANE_VERSION ${CMAKE_MATCH_1})
endif()
file(RELATIVE_PATH KOLVANE_DATA_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/kolvane)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildInfo.h.in
  ${CMAKE_BINARY_DIR}/generated/core/BuildInfo.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
