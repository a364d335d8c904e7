# The game screen and what it adds to the model: the mulligan snapshot and
# the end-of-level sequences, headless.
bloop_add_test(gamescreen_end_sequences LABEL gamescreen SOURCES EndSequenceTest.cpp LIBS bloop_gameview)
bloop_add_test(gamescreen_screen LABEL gamescreen SOURCES ScreenTest.cpp LIBS bloop_gameview)
