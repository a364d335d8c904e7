# bench_game: shots resolved per second on Hard boards, the cost of the
# board's searches as boards grow, reading the largest puzzle set with its
# CRC, and a Journey's change of level. Headless; run by hand, not part of
# CTest.
bloop_require_pkg(BENCHMARK benchmark)
add_executable(bench_game ${CMAKE_CURRENT_LIST_DIR}/bench_game.cpp)
target_link_libraries(bench_game PRIVATE bloop_testsupport_game PkgConfig::BENCHMARK)

# bench_puzzle_memory: the peak heap of reading a puzzle set against its file
# size. It replaces malloc, so it is a program of its own.
add_executable(bench_puzzle_memory ${CMAKE_CURRENT_LIST_DIR}/bench_puzzle_memory.cpp)
target_link_libraries(bench_puzzle_memory PRIVATE bloop_game PkgConfig::BENCHMARK)
