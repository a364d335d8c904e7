#pragma once
// The main menu over the widget tests' application: every theme slot the
// menu reads holds a picture, and the game start is recorded instead of
// switching screens.

#include <vector>

#include "frontend/MainMenuState.h"
#include "game/GameParams.h"
#include "tests/ui/UiHarness.h"

class RecordingMenu : public MainMenuState {
public:
    explicit RecordingMenu(Application* app) : MainMenuState(app) {}
    void showTournamentSetup() override { ++tournamentSetups; }
    std::vector<GameParams> launches;
    int tournamentSetups = 0;

protected:
    void switchToGame(GameParams& params) override { launches.push_back(params); }
};

struct MenuWorld {
    MenuWorld() {
        for (int slot = 2; slot <= 52; ++slot) {
            ui.theme()->setImage(slot, 40 + slot, 20 + slot % 7);
        }
        MainMenuState::setPlayableModes(0x3F);
        MainMenuState::setEditorOffered(true);
        menu = std::make_unique<RecordingMenu>(ui.app());
        // Start is offered only with a game screen to go to; the recording
        // menu never switches.
        menu->setTransition(MainMenuState::kGameStateId, menu.get());
    }
    ~MenuWorld() {
        menu->leave(ui.app());
        menu.reset();
        MainMenuState::setPlayableModes(1);
        MainMenuState::setEditorOffered(true);
    }
    UiApp ui;
    std::unique_ptr<RecordingMenu> menu;
};
