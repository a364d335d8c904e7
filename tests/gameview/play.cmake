# Scripted games: a greedy planner on the headless model, and the window
# replaying its plans.
bloop_add_test(gamescreen_planner LABEL gamescreen SOURCES PlannerTest.cpp LIBS bloop_gameview)
