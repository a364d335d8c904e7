# The default settings file against its golden bytes.
bloop_add_test(prefs_golden_tests LABEL prefs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrefsGoldenTest.cpp
  LIBS bloop_testsupport)
