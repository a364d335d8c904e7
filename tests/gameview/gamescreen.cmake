# The game screen and what it adds to the model: the mulligan snapshot and
# the end-of-level sequences, headless.
bloop_add_test(gamescreen_end_sequences LABEL "gameview;gamescreen" SOURCES EndSequenceTest.cpp
               LIBS bloop_testsupport)
bloop_add_test(gamescreen_screen LABEL "gameview;gamescreen" SOURCES ScreenTest.cpp LIBS bloop_testsupport)
# What a pause freezes, and that it all goes on after the resume.
bloop_add_test(gamescreen_paused_play LABEL "gameview;gamescreen" SOURCES PausedPlayTest.cpp
               LIBS bloop_testsupport)
# From one level to the next, the journey map between them, and Puzzle
# mode's fallback to the default set.
bloop_add_test(gamescreen_next_level LABEL "gameview;gamescreen" SOURCES NextLevelTest.cpp
               LIBS bloop_testsupport)

# The game screen in a real window, started as the main menu will start it:
# a library for the in-window tests and benchmarks, and a tool on top of it
# for scripts and for trying the screen by hand. Neither is part of the
# program or its package.
find_package(OpenGL REQUIRED)
bloop_require_pkg(X11 x11)
add_library(bloop_window_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/harness/WindowHarness.cpp
                                        ${CMAKE_SOURCE_DIR}/tests/graphics/WindowReadback.cpp)
target_include_directories(bloop_window_harness PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(bloop_window_harness PUBLIC bloop_testsupport bloop_frontend bloop_png OpenGL::GL
                                                  PkgConfig::X11)
# The package's real signing key, as the program has it. An object library
# reaches only the targets that list it directly, so every program that
# links the harness gets the key's object among its own.
target_sources(bloop_window_harness INTERFACE $<TARGET_OBJECTS:bloop_bpk_key>)
add_dependencies(bloop_window_harness bloop_bpk_key bloop_resources)

add_executable(game_harness ${CMAKE_CURRENT_LIST_DIR}/harness/GameHarness.cpp)
target_link_libraries(game_harness PRIVATE bloop_window_harness)
add_dependencies(game_harness bloop_resources)

bloop_add_test(gamescreen_aim_xdotool LABEL "gameview;gamescreen" DISPLAY LOCK
               COMMAND ${CMAKE_CURRENT_LIST_DIR}/aim_xdotool.sh $<TARGET_FILE:game_harness>)
bloop_add_test(gamescreen_play_loss LABEL "gameview;gamescreen" DISPLAY LOCK
               COMMAND ${CMAKE_CURRENT_LIST_DIR}/play_loss.sh $<TARGET_FILE:game_harness>)
bloop_add_test(gamescreen_focus_xdotool LABEL "gameview;gamescreen" DISPLAY LOCK
               COMMAND ${CMAKE_CURRENT_LIST_DIR}/focus_xdotool.sh $<TARGET_FILE:game_harness>)
bloop_add_test(gamescreen_frames_repeat LABEL "gameview;gamescreen" DISPLAY LOCK
               COMMAND ${CMAKE_CURRENT_LIST_DIR}/frames_repeat.sh $<TARGET_FILE:game_harness>)
# Focus: what pauses the game and what leaves it alone, and a game left
# during its fade-in.
bloop_add_test(gamescreen_play_focus LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayFocusTest.cpp
               LIBS bloop_window_harness)
bloop_add_test(gamescreen_harness_seed LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/harness/CosmeticSeedTest.cpp
               LIBS bloop_window_harness)
# The tournament's table between turns and the Spider mode's slots, headless.
bloop_add_test(gamescreen_tournament_results LABEL "gameview;gamescreen"
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/TournamentResultsTest.cpp LIBS bloop_testsupport)
# Frames drawn in boxes over the kept picture against whole frames of the same moment.
bloop_add_test(gamescreen_region_play LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegionPlayTest.cpp
               LIBS bloop_window_harness)
# The same moments of one game drawn by OpenGL and by the software driver, against each other.
bloop_add_test(gamescreen_drivers LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/DriverPlayTest.cpp
               LIBS bloop_window_harness)
