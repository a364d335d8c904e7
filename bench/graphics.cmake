# bench_quads: the renderer's cost per frame against a raw immediate-mode loop and over a
# driver that does nothing. Needs a display (run under xvfb-run); not part of CTest.
add_executable(bench_quads ${CMAKE_CURRENT_LIST_DIR}/bench_quads.cpp)
target_link_libraries(bench_quads PRIVATE bloop_graphics)
