# bench_package_open: reading, hashing and verifying the shipped package. bench_group4_load:
# the game screen's theme group decoded from it, by kind. Both need the pack step; run by hand.
bloop_require_pkg(BENCHMARK benchmark)
bloop_require_pkg(CRYPTO libcrypto)
add_executable(bench_package_open ${CMAKE_CURRENT_LIST_DIR}/bench_package_open.cpp)
target_link_libraries(bench_package_open PRIVATE bloop_bpk_key bloop_assets
                                                 PkgConfig::BENCHMARK PkgConfig::CRYPTO)
target_compile_definitions(bench_package_open PRIVATE
  BLOOP_PACKAGE="${BLOOP_RESOURCES_DIR}/Bloop.bpk")

add_executable(bench_group4_load ${CMAKE_CURRENT_LIST_DIR}/bench_group4_load.cpp
                                 ${CMAKE_SOURCE_DIR}/tests/assets/FakeAssets.cpp)
target_link_libraries(bench_group4_load PRIVATE bloop_bpk_key bloop_assets bloop_sound
                                                bloop_testsupport_core)
target_compile_definitions(bench_group4_load PRIVATE
  BLOOP_PACKAGE="${BLOOP_RESOURCES_DIR}/Bloop.bpk")
