set(KOLVANE_LINKS_LAYER_SOURCES
  Automation.cpp
  LinkLists.cpp
  LinkedLoads.cpp
  ProIILink.cpp
  HysysLink.cpp
  ProIIForm.cpp
  HysysForm.cpp
)
list(TRANSFORM KOLVANE_LINKS_LAYER_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
