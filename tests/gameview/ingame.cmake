# In-game commands without a window: the pause menu, the game's menu bar, the
# high-score entry, the ends of a game and the play-time limit.
bloop_add_test(gamescreen_play_time LABEL "gameview;gamescreen" SOURCES PlayTimeTest.cpp LIBS bloop_testsupport)
bloop_add_test(gamescreen_pause_menu LABEL "gameview;gamescreen" SOURCES PauseMenuTest.cpp
               LIBS bloop_testsupport)
bloop_add_test(gamescreen_high_score LABEL "gameview;gamescreen" SOURCES HighScoreTest.cpp
               LIBS bloop_testsupport)
bloop_add_test(gamescreen_game_menu LABEL "gameview;gamescreen" SOURCES GameMenuTest.cpp
               LIBS bloop_testsupport)
bloop_add_test(gamescreen_game_ends LABEL "gameview;gamescreen" SOURCES GameEndsTest.cpp
               LIBS bloop_testsupport)

# The same in a real window, and tried from outside with xdotool as a player
# would.
bloop_add_test(gamescreen_play_ingame LABEL "gameview;gamescreen" DISPLAY LOCK
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayInGameTest.cpp
               LIBS bloop_window_harness)
target_include_directories(gamescreen_play_ingame PRIVATE ${BLOOP_GENERATED_DIR})
add_dependencies(gamescreen_play_ingame bloop_resources)
bloop_add_test(gamescreen_ingame_xdotool LABEL "gameview;gamescreen" DISPLAY LOCK
               ENV SDL_VIDEODRIVER=x11
               COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/ingame_xdotool.sh $<TARGET_FILE:bloopland>
                       $<TARGET_FILE:game_harness>)
