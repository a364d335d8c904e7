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

// Every mode on the switches, as once Spider and Tournament have rules.
constexpr uint32_t kEveryMode = 0x3F;

struct MenuWorld {
    // modes: the switches' mask while the world lives.
    explicit MenuWorld(uint32_t modes = kEveryMode)
        : m_modesBefore(MainMenuState::getPlayableModes()) {
        for (int slot = 2; slot <= 52; ++slot) {
            ui.theme()->setImage(slot, 40 + slot, 20 + slot % 7);
        }
        MainMenuState::setPlayableModes(modes);
        MainMenuState::setEditorOffered(true);
        menu = std::make_unique<RecordingMenu>(ui.app());
        // Start is offered only with a game screen to go to; the recording
        // menu never switches.
        menu->setTransition(MainMenuState::kGameStateId, menu.get());
    }
    ~MenuWorld() {
        menu->leave(ui.app());
        menu.reset();
        MainMenuState::setPlayableModes(m_modesBefore);
        MainMenuState::setEditorOffered(true);
    }
    uint32_t m_modesBefore;
    UiApp ui;
    std::unique_ptr<RecordingMenu> menu;
};
