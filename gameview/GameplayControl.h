#pragma once
// The game screen's input handler: horizontal mouse motion turns the cannon,
// a button press arms it and the release fires; Esc or P (on release) and a
// lost window focus pause the game; Ctrl+M asks for the mulligan. Handlers
// added later (the pause menu, dialogs, end sequences) sit in front of it and
// see input first. The game and the screen are not owned; the game is
// replaced at every level.

#include "app/InputHandler.h"

class Game;
class PlayCommands;

class GameplayControl : public InputHandler {
public:
    GameplayControl(PlayCommands* state, Game* game) : m_game(game), m_state(state) {}

    void setGame(Game* game) { m_game = game; }
    Game* getGame() const { return m_game; }

    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseDown(Application* app, int buttonMask, int modifiers) override;
    bool mouseUp(Application* app, int buttonMask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
    void focusChanged(Application* app, bool gained) override;

private:
    Game* m_game;
    PlayCommands* m_state;
};
