# The sources of kolvane_study, kept here so that the fuzz build (fuzz/) and its sanitized tests
# compile the same list.
# Reading a case file and rating it, as calc and the batch both do:
set(KOLVANE_STUDY_CASE_SOURCES ConsoleHost.cpp CaseSetup.cpp CaseRun.cpp)
list(TRANSFORM KOLVANE_STUDY_CASE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# Many cases on worker threads:
set(KOLVANE_STUDY_SOURCES ${KOLVANE_STUDY_CASE_SOURCES} HeadlessCase.cpp BatchInput.cpp
  BatchRecord.cpp Batch.cpp)
list(TRANSFORM KOLVANE_STUDY_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/ REGEX "^[^/]")
