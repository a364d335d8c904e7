# The cost of the idle main loop (run under a display by hand).
add_executable(bench_idle_loop ${CMAKE_CURRENT_SOURCE_DIR}/bench_idle_loop.cpp)
target_link_libraries(bench_idle_loop PRIVATE bloop_app)
add_dependencies(bench_idle_loop bloop_resources)
# The real package's key, as the game has it.
if(TARGET bloop_bpk_key)
  target_link_libraries(bench_idle_loop PRIVATE bloop_bpk_key)
endif()
