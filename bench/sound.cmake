# sound_stream_bench: what streaming music costs the main thread -- CPU per second of audio and
# the slowest single buffer fill -- with and without the loader thread reading the package.
# Uses the test-time Ogg encoder of the sound tests.
bloop_require_pkg(BENCHMARK benchmark)
add_executable(sound_stream_bench ${CMAKE_CURRENT_LIST_DIR}/sound_stream_bench.cpp)
target_link_libraries(sound_stream_bench PRIVATE bloop_sound_fixtures PkgConfig::BENCHMARK
                                                 Threads::Threads)
