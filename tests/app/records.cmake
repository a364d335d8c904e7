# Player records, window files and the menu choice file.
bloop_add_test(records_tests LABEL records
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HighScoreTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuChoicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerFilePlaceTest.cpp
  LIBS bloop_app)
