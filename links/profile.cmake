# The readers of tray profile files and the loads taken from them: plain C++ on core, nothing of
# the automation layer (the fuzz build compiles these alone).
set(KOLVANE_LINKS_PROFILE_READER_SOURCES
  TrayProfile.cpp
  ProfileText.cpp
  ProfileUnits.cpp
  ProfileCheck.cpp
  ProfileCsv.cpp
  ProfileJson.cpp
  ProfileLoads.cpp
)
# The provider that serves a profile through the automation layer.
set(KOLVANE_LINKS_PROFILE_SOURCES
  ${KOLVANE_LINKS_PROFILE_READER_SOURCES}
  ProfileSession.cpp
  ProfileObjects.cpp
  ProIIProfileObjects.cpp
  HysysProfileObjects.cpp
)
list(TRANSFORM KOLVANE_LINKS_PROFILE_READER_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM KOLVANE_LINKS_PROFILE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
