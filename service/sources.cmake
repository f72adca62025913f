# The sources of the capacity-factor server library, kept here so that the sanitized tests
# (fuzz/) compile the same list.
set(KOLVANE_SERVICE_SOURCES CFactorServer.cpp HttpFront.cpp)
list(TRANSFORM KOLVANE_SERVICE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
