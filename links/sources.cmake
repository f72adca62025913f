# The sources of kolvane_links, kept here so that the fuzz build (fuzz/) compiles the same list.
# The automation layer, the two links and their dialogs' handlers:
include(${CMAKE_CURRENT_LIST_DIR}/layer.cmake)
# The tray profile files and the provider that serves them through the layer:
include(${CMAKE_CURRENT_LIST_DIR}/profile.cmake)
set(KOLVANE_LINKS_SOURCES ${KOLVANE_LINKS_LAYER_SOURCES} ${KOLVANE_LINKS_PROFILE_SOURCES})
