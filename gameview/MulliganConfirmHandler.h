#pragma once
// The Yes of the mulligan question: takes back the last shot of its game.
// It acts only while the screen visit it was asked in is alive and its game
// is still the screen's current game, so a late click reaches no deleted
// game. The screen and the game are not owned.

#include "core/RefPtr.h"
#include "gameview/ScreenVisit.h"
#include "ui/BWEventHandler.h"

class Game;
class PlayCommands;

class MulliganConfirmHandler : public BWEventHandler {
public:
    MulliganConfirmHandler(PlayCommands* state, Game* game, ScreenVisit* visit)
        : m_state(state), m_game(game), m_visit(visit) {}
    void onClick(Application* app, int mask) override;

private:
    PlayCommands* m_state;
    Game* m_game;
    RefPtr<ScreenVisit> m_visit;
};
