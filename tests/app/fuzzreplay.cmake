# Stored fuzz findings (tests/fuzz/regressions/<target>/) replayed through
# the fuzz targets' own round trip, in the ordinary build.
bloop_add_test(fuzz_replay_tests LABEL records
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FuzzReplayTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/fuzz/RecordRoundTrip.cpp
  LIBS bloop_testsupport)
