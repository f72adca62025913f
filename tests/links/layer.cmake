kolvane_add_test(links_tests
  SOURCES AutomationTest.cpp LinkListsTest.cpp ProIILinkTest.cpp HysysLinkTest.cpp
  LIBS kolvane_links kolvane_testsupport)
