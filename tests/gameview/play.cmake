# Scripted games: a greedy planner on the headless model, and the window
# replaying its plans.
bloop_add_test(gamescreen_planner LABEL "gameview;gamescreen" SOURCES PlannerTest.cpp LIBS bloop_testsupport)

bloop_add_test(gamescreen_play_child LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayChildTest.cpp
               LIBS bloop_window_harness)
bloop_add_test(gamescreen_play_win LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayWinTest.cpp
               LIBS bloop_window_harness)
# The other single-player modes: a row the clock pushes in, a player's
# puzzle set from puzzle to puzzle, and the journey map between levels.
bloop_add_test(gamescreen_play_armageddon LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayArmageddonTest.cpp
               LIBS bloop_window_harness)
bloop_add_test(gamescreen_play_puzzle LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayPuzzleTest.cpp
               LIBS bloop_window_harness)
bloop_add_test(gamescreen_play_journey LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayJourneyTest.cpp
               LIBS bloop_window_harness)
# The two-player modes: the spider's web and swap, and a tournament's tables.
bloop_add_test(gamescreen_play_spider LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlaySpiderTest.cpp
               LIBS bloop_window_harness)
bloop_add_test(gamescreen_play_tournament LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayTournamentTest.cpp
               LIBS bloop_window_harness)
# The art's probe colours are generated with the package.
foreach(test IN ITEMS gamescreen_play_child gamescreen_play_win gamescreen_play_armageddon
                      gamescreen_play_puzzle gamescreen_play_journey gamescreen_play_spider
                      gamescreen_play_tournament)
  target_include_directories(${test} PRIVATE ${BLOOP_GENERATED_DIR})
  add_dependencies(${test} bloop_resources)
endforeach()
