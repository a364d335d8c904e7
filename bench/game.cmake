# bench_game: shots resolved per second on Hard boards and the cost of the
# board's searches as boards grow. Headless; run by hand, not part of CTest.
bloop_require_pkg(BENCHMARK benchmark)
add_executable(bench_game ${CMAKE_CURRENT_LIST_DIR}/bench_game.cpp)
target_link_libraries(bench_game PRIVATE bloop_testsupport_game PkgConfig::BENCHMARK)
