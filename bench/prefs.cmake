# The preferences dialog over a paused game in its window, run by hand under a
# display (xvfb-run): prefs_dialog, its opening, loading, idling and memory.
add_executable(prefs_dialog ${CMAKE_CURRENT_LIST_DIR}/prefs_dialog.cpp)
target_link_libraries(prefs_dialog PRIVATE bloop_window_harness)
