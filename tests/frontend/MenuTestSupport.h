#pragma once
// The main menu over the widget tests' application: every theme slot the
// menu reads holds a picture, and the game start is recorded instead of
// switching screens.

#include <vector>

#include "app/ScreenIds.h"
#include "assets/ThemeSlots.h"
#include "frontend/MainMenuState.h"
#include "frontend/TournamentSetupDialog.h"
#include "game/GameMode.h"
#include "game/GameParams.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/UiHarness.h"

class RecordingMenu : public MainMenuState {
public:
    explicit RecordingMenu(Application* app) : MainMenuState(app) {}
    std::vector<GameParams> launches;

protected:
    void switchToGame(GameParams& params) override { launches.push_back(params); }
};

// Every mode on the switches, as the program starts.
constexpr uint32_t kEveryMode = (1u << GameModes::kCount) - 1;
// Single Game to Journey only: the mask a menu bar greys the others by.
constexpr uint32_t kSinglePlayerModes = (1u << GameModes::kSingleGame) |
                                        (1u << GameModes::kArmageddon) |
                                        (1u << GameModes::kPuzzle) | (1u << GameModes::kJourney);

struct MenuWorld {
    // modes: the switches' mask while the world lives.
    explicit MenuWorld(uint32_t modes = kEveryMode)
        : m_modesBefore(MainMenuState::getPlayableModes()) {
        for (int slot = kImageMenuBackdrop; slot <= kImageScoreBoxMiddle; ++slot) {
            ui.theme()->setImage(slot, 40 + slot, 20 + slot % 7);
        }
        MainMenuState::setPlayableModes(modes);
        MainMenuState::setEditorOffered(true);
        menu = std::make_unique<RecordingMenu>(ui.app());
        // Start is offered only with a game screen to go to; the recording
        // menu never switches.
        menu->setTransition(ScreenIds::kGame, menu.get());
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

// ---- the preferences dialog ---------------------------------------------------------------

#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "frontend/AppearancePrefs.h"
#include "frontend/BackgroundPrefs.h"
#include "frontend/PreferenceDialog.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "gameview/GameplayState.h"
#include "settings/Preferences.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "ui/MessageDialog.h"

// A recording player that also writes down, one line each, what is asked of the music and the
// switches and volumes: "play PATH loop", "play PATH once", "stop", "pause", "resume",
// "music volume 0.25", "effects off", ...
class PrefsSoundPlayer : public RecordingSoundPlayer {
public:
    void playMusic(const String& path, bool loop) override {
        RecordingSoundPlayer::playMusic(path, loop);
        paused = false;
        put(std::string("play ") + path.c_str() + (loop ? " loop" : " once"));
    }
    void stopMusic() override {
        RecordingSoundPlayer::stopMusic();
        paused = false;
        put("stop");
    }
    void pauseMusic() override {
        paused = true;
        put("pause");
    }
    void resumeMusic() override {
        paused = false;
        put("resume");
    }
    void setMusicVolume(float gain) override {
        musicVolume = gain;
        put("music volume " + number(gain));
    }
    void setEffectsVolume(float gain) override {
        effectsVolume = gain;
        put("effects volume " + number(gain));
    }
    void setMusicEnabled(bool enabled) override {
        musicOn = enabled;
        put(enabled ? "music on" : "music off");
    }
    void setEffectsEnabled(bool enabled) override {
        RecordingSoundPlayer::setEffectsEnabled(enabled);
        effectsOn = enabled;
        put(enabled ? "effects on" : "effects off");
    }

    std::vector<std::string> log;
    bool paused = false;
    float musicVolume = -1;
    float effectsVolume = -1;
    bool musicOn = true;
    bool effectsOn = true;

private:
    void put(const std::string& line) { log.push_back(line); }
    static std::string number(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
};

// The game screen, with rules that may name a level's own track.
class TrackedGame : public GameplayState {
public:
    explicit TrackedGame(Application* app) : GameplayState(app) {}
    std::string track;

protected:
    RefPtr<Rules> makeRules(GameParams& params, const PuzzleSetChoice& puzzleSet) override;
};

// The real front end, noting every message box it shows as "title: text".
class RecordingPrefsFrontEnd : public PreferenceDialogFrontEnd {
public:
    void showMessage(Application* app, const String& title, const String& text) override {
        shown.push_back(std::string(title.c_str()) + ": " + text.c_str());
        PreferenceDialogFrontEnd::showMessage(app, title, text);
    }
    std::vector<std::string> shown;
};

// The dialog over the widget tests' application: the real front end and store (on a temporary
// folder), a recording sound player, the platform's fake file panels and a detached asset
// manager whose queued groups the test hands over entry by entry. Pictures of known sizes
// stand in every theme slot the dialog, the menu and the pause picture read.
struct PrefsWorld {
    PrefsWorld();
    ~PrefsWorld();

    void open() { store->openDialog(); }
    PreferenceDialog* dialog() const { return PreferenceDialogFrontEnd::openDialogOf(store); }
    AppearancePrefs* bloops() const { return dialog()->getAppearancePage(); }
    BackgroundPrefs* backgrounds() const { return dialog()->getBackgroundPage(); }

    // Every entry arrives as a picture of that size, or fails when its path is in failing;
    // then the group is loaded.
    void deliver(AssetGroup* group, int width = 100, int height = 100,
                 const std::vector<std::string>& failing = {});
    // The cross, the thumbnails and the previews of the dialog as built.
    void loadPages(const std::vector<std::string>& failing = {});
    // OK or Cancel, and the pass that runs the controller.
    void ok();
    void cancel();
    // A press and release over the control's middle (logical units), or over a point.
    void click(BWControl* control, int button = 1);
    void clickAt(float x, float y, int button = 1);
    // The open file panel ends with that path (or is cancelled).
    void choose(const std::string& path);
    void cancelPanel();
    // The main menu as the current screen, entered.
    void enterMenu();
    // A Child game as the current screen, through its fade-in, playing.
    void startGame(const std::string& track = "");
    // Every message box shown so far, "title: text".
    const std::vector<std::string>& messages() const { return frontEnd.shown; }

    UiApp ui;
    PrefsSoundPlayer sound;
    AssetManager assets;
    RecordingPrefsFrontEnd frontEnd;
    // A fresh folder for each world, which the store outlives by nothing.
    ScratchFolder scratch{"prefs"};
    std::filesystem::path folder;
    Preferences* store = nullptr;
    std::unique_ptr<RecordingMenu> menu;
    std::unique_ptr<TrackedGame> game;
    GameParams gameParams;
};
