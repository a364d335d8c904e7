# Scripted games: a greedy planner on the headless model, and the window
# replaying its plans.
bloop_add_test(gamescreen_planner LABEL gamescreen SOURCES PlannerTest.cpp LIBS bloop_testsupport)

bloop_add_test(gamescreen_play_child LABEL gamescreen DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayChildTest.cpp
               LIBS bloop_window_harness)
bloop_add_test(gamescreen_play_win LABEL gamescreen DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayWinTest.cpp
               LIBS bloop_window_harness)
# The art's probe colours are generated with the package.
foreach(test IN ITEMS gamescreen_play_child gamescreen_play_win)
  target_include_directories(${test} PRIVATE ${BLOOP_GENERATED_DIR})
  add_dependencies(${test} bloop_resources)
endforeach()
