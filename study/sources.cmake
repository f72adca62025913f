# The sources of kolvane_study, kept here so that the fuzz build's sanitized tests (fuzz/)
# compile the same list.
set(KOLVANE_STUDY_SOURCES BatchInput.cpp BatchRecord.cpp Batch.cpp)
list(TRANSFORM KOLVANE_STUDY_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
