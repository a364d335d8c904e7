# The records' save after every game's end: records_save, run by hand.
add_executable(records_save ${CMAKE_CURRENT_LIST_DIR}/records_save.cpp)
target_link_libraries(records_save PRIVATE bloop_program bloop_records)
