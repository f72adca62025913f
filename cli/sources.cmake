# The sources of kolvane_cli, kept here so that the fuzz build (fuzz/) compiles the same list.
# Reading a case file and rating it:
set(KOLVANE_CLI_CASE_SOURCES ConsoleHost.cpp CaseSetup.cpp CaseRun.cpp)
list(TRANSFORM KOLVANE_CLI_CASE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# The JSON output and the tray profile input, which the fuzz targets do not reach:
set(KOLVANE_CLI_JSON_SOURCES FieldListing.cpp CaseReport.cpp ProfileInput.cpp)
list(TRANSFORM KOLVANE_CLI_JSON_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
