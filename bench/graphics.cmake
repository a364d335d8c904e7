# bench_quads: the renderer's cost per frame against a raw immediate-mode loop and over a
# driver that does nothing. Needs a display (run under xvfb-run); not part of CTest.
add_executable(bench_quads ${CMAKE_CURRENT_LIST_DIR}/bench_quads.cpp)
target_link_libraries(bench_quads PRIVATE bloop_graphics)
# present_boxes: a software window's few boxes shown through the SDL library's SDL_UpdateRects
# and through the software driver's own MIT-SHM image, rounds of each in turn.
add_executable(present_boxes ${CMAKE_CURRENT_LIST_DIR}/present_boxes.cpp)
target_link_libraries(present_boxes PRIVATE bloop_graphics)
