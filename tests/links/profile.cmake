kolvane_add_test(profile_tests
  SOURCES ProfileReaderTest.cpp ProfileLoadsTest.cpp ProfileProviderTest.cpp
  LIBS kolvane_links)
