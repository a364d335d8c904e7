#include "program/ProgramEntry.h"

// The game screen joins the program as soon as it is part of the build.
#ifdef BLOOPLAND_GAME_SCREEN
#include "gameview/GameplayState.h"

namespace {

GameScreenHooks gameScreen() {
    GameScreenHooks hooks;
    hooks.create = [](Application* app) -> GameState* { return new GameplayState(app); };
    hooks.setHighScores = [](GameState* game, HighScoreTable* table) {
        static_cast<GameplayState*>(game)->setHighScores(table);
    };
    return hooks;
}

} // namespace
#else
namespace {

GameScreenHooks gameScreen() {
    return GameScreenHooks();
}

} // namespace
#endif

int main(int argc, char** argv) {
    return runProgram(argc, argv, gameScreen());
}
