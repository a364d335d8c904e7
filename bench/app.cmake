# The cost of the idle main loop (run under a display by hand).
add_executable(bench_idle_loop ${CMAKE_CURRENT_SOURCE_DIR}/bench_idle_loop.cpp)
# The real package's key, as the game has it.
target_link_libraries(bench_idle_loop PRIVATE bloop_shell bloop_bpk_key)
add_dependencies(bench_idle_loop bloop_resources)
