# The game screen and what it adds to the model: the mulligan snapshot and
# the end-of-level sequences, headless.
bloop_add_test(gamescreen_end_sequences LABEL gamescreen SOURCES EndSequenceTest.cpp LIBS bloop_gameview)
bloop_add_test(gamescreen_screen LABEL gamescreen SOURCES ScreenTest.cpp LIBS bloop_gameview)

# The game screen in a real window, started as the main menu will start it;
# a test tool, not part of the program or its package.
find_package(OpenGL QUIET)
if(TARGET bloop_png AND TARGET OpenGL::GL)
  add_executable(game_harness harness/GameHarness.cpp)
  target_link_libraries(game_harness PRIVATE bloop_gameview bloop_png OpenGL::GL)
  # The package's real signing key, as the program has it.
  if(TARGET bloop_bpk_key)
    target_link_libraries(game_harness PRIVATE bloop_bpk_key)
  endif()
  if(TARGET bloop_resources)
    add_dependencies(game_harness bloop_resources)
  endif()
  bloop_add_test(gamescreen_aim_xdotool LABEL gamescreen DISPLAY LOCK
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/aim_xdotool.sh $<TARGET_FILE:game_harness>)
  bloop_add_test(gamescreen_play_loss LABEL gamescreen DISPLAY LOCK
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/play_loss.sh $<TARGET_FILE:game_harness>)
  bloop_add_test(gamescreen_frames_repeat LABEL gamescreen DISPLAY LOCK
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/frames_repeat.sh $<TARGET_FILE:game_harness>)
endif()
