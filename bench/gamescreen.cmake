# The game screen in its window, run by hand under a display (xvfb-run):
# game_frame, the cost of a busy frame, and idle_cpu, what a paused game
# costs while nobody touches it. Both stand on the window harness.
add_library(bloop_bench_memory STATIC ${CMAKE_CURRENT_LIST_DIR}/MemoryReport.cpp)
target_link_libraries(bloop_bench_memory PUBLIC bloop_window_harness)
add_executable(game_frame ${CMAKE_CURRENT_LIST_DIR}/game_frame.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/QueueSurvey.cpp)
target_link_libraries(game_frame PRIVATE bloop_window_harness bloop_bench_memory ${CMAKE_DL_LIBS})
bloop_require_pkg(X11 x11)
add_executable(idle_cpu ${CMAKE_CURRENT_LIST_DIR}/idle_cpu.cpp
                        ${CMAKE_CURRENT_LIST_DIR}/PointerMotion.cpp)
target_link_libraries(idle_cpu PRIVATE bloop_window_harness bloop_bench_memory PkgConfig::X11)
