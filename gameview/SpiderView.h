#pragma once
// A view of the Spider mode's HUD that draws nothing and hides every draw
// handler behind it. The game screen does not build it; it stays for a mode
// that would show the board alone.

#include "gameview/GameView.h"

class SpiderView : public GameView {
public:
    SpiderView(Application* app, Game* game) : GameView(app, game) {}
    bool draw(Application*, Graphics*) override { return true; }
};
