# The settings store, its file, the commit of the preferences dialog and the
# seam to the front end.
bloop_add_test(prefs_tests LABEL prefs
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PreferencesTest.cpp
  LIBS bloop_testsupport)
