// A window with the real application and the real game screen, started the
// way the main menu starts a game: a stand-in screen under transition 2 fills
// the game's parameters and switches to the game; the game's return to the
// menu lands on the stand-in again, which ends the run. No per-user file is
// written. For tests and for trying the screen by hand.
//
//   --seed N  --difficulty D  --custom rows,cols,start,skulls,danger
//   --play          real clock (for a person)
//   --print-state   "ready warp=X,Y" after the fade-in, then
//                   "aim=A shots=N paused=P" after each shot and at exit
//   --shot PATH --shot-at MS   a screenshot MS after play begins
//   --quit-at MS    end the run MS after play begins
//   --auto-fire     fire straight up whenever the cannon is ready
//   --end-shot PATH a screenshot 1500 ms after the level has ended

#include "app/Clock.h"
#include "app/EventSource.h"
#include "app/GameState.h"
#include "app/HighScoreTable.h"
#include "app/LoadingActivator.h"
#include "app/Preferences.h"
#include "app/ProfileList.h"
#include "app/SDLApplication.h"
#include "app/UpdateHandler.h"
#include "assets/AssetManager.h"
#include "core/RefPtr.h"
#include "game/Game.h"
#include "game/GameParams.h"
#include "gameview/GameplayState.h"
#include "platform/X11Platform.h"
#include "tools/png/PngWriter.h"

#include <GL/gl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

// 16 ms a pass and no sleep, so one script gives the same frames every run.
class SteppedClock : public Clock {
public:
    uint32_t getTicks() override { return m_ticks; }
    // The loader thread works in real time: while a switch loads, the clock
    // stands still, so the passes it takes do not show in the game's times.
    void delay(uint32_t milliseconds) override {
        if (LoadingActivator::getPending() == nullptr) {
            m_ticks += milliseconds;
        }
    }

private:
    uint32_t m_ticks = 0;
};

struct Options {
    GameParams params;
    bool play = false;
    bool printState = false;
    std::string shotPath;
    int32_t shotAt = -1;
    int32_t quitAt = -1;
    bool autoFire = false;
    std::string endShotPath;
};

bool parse(int argc, char** argv, Options& options) {
    options.params.seed = 12345;
    options.params.difficulty = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            options.params.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--difficulty" && hasValue) {
            options.params.difficulty = std::atoi(argv[++i]);
        } else if (arg == "--custom" && hasValue) {
            GameParams& p = options.params;
            if (std::sscanf(argv[++i], "%d,%d,%d,%d,%d", &p.customRows, &p.customColumns,
                            &p.customStartingRows, &p.customSkulls, &p.customDangerSteps) != 5) {
                return false;
            }
            p.difficulty = 5;
        } else if (arg == "--play") {
            options.play = true;
        } else if (arg == "--print-state") {
            options.printState = true;
        } else if (arg == "--shot" && hasValue) {
            options.shotPath = argv[++i];
        } else if (arg == "--shot-at" && hasValue) {
            options.shotAt = std::atoi(argv[++i]);
        } else if (arg == "--auto-fire") {
            options.autoFire = true;
        } else if (arg == "--end-shot" && hasValue) {
            options.endShotPath = argv[++i];
        } else if (arg == "--quit-at" && hasValue) {
            options.quitAt = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

bool writeScreenshot(const std::string& path) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = viewport[2];
    const int h = viewport[3];
    if (w <= 0 || h <= 0) {
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport[0], viewport[1], w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(h - 1 - y) * row], row);
    }
    return writePng(path.c_str(), flipped.data(), w, h, w * 4);
}

// Stands where the main menu will: starts the game, and ends the run when
// the game comes back.
class StandInMenu : public GameState {
public:
    StandInMenu(Application* app, GameParams* params) : GameState(app, 2), m_params(params) {}
    AssetGroup* getAssetGroup() override { return nullptr; }
    void enter(Application* app) override;
    void leave(Application*) override {}
    bool wasReturnedTo() const { return m_entries > 1; }
    void launch() { changeState(GameplayState::kStateId, m_params); }

private:
    GameParams* m_params;
    int m_entries = 0;
};

class Launcher : public UpdateHandler {
public:
    explicit Launcher(StandInMenu* menu) : m_menu(menu) {}
    void update(Application* app, uint32_t) override {
        app->removeUpdateHandler(this);
        m_menu->launch();
    }

private:
    StandInMenu* m_menu;
};

void StandInMenu::enter(Application* app) {
    ++m_entries;
    if (m_entries == 1) {
        // The switch starts from the loop, not from inside this entry.
        const RefPtr<Launcher> launcher = RefPtr<Launcher>::adopt(new Launcher(this));
        app->addUpdateHandler(launcher.get());
    } else {
        std::printf("back at the menu\n");
        std::fflush(stdout);
        app->quit();
    }
}

// Reports the game's state and runs the scripted screenshot and quit.
class Watcher : public UpdateHandler {
public:
    Watcher(SDLApplication* app, GameplayState* state, const Options& options)
        : m_app(app), m_state(state), m_options(options) {}

    void update(Application*, uint32_t) override {
        if (g_stop != 0) {
            printState();
            m_app->quit();
            return;
        }
        Game* game = m_state->getGame();
        if (game == nullptr) {
            return;
        }
        if (game != m_seeded) {
            // Faces and drift take the same course on every run.
            m_seeded = game;
            game->getCosmeticRandom()->seed(1);
        }
        if (m_readyAt == 0 && game->isCannonReady()) {
            m_readyAt = m_app->getTicks();
            if (m_options.printState) {
                int x = 0;
                int y = 0;
                m_app->getWarpPoint(x, y);
                std::printf("ready warp=%d,%d\n", x, y);
                std::fflush(stdout);
            }
        }
        if (game->getShotCount() != m_shots) {
            m_shots = game->getShotCount();
            printState();
        }
        if (m_readyAt == 0) {
            return;
        }
        const int32_t since = static_cast<int32_t>(m_app->getTicks() - m_readyAt);
        if (!m_options.shotPath.empty() && m_options.shotAt >= 0 && since >= m_options.shotAt &&
            !m_shotTaken) {
            m_shotTaken = true;
            m_shotPending = true;
            m_app->requestRedraw();
        } else if (m_shotPending) {
            // The frame asked for last pass has been drawn by now.
            m_shotPending = false;
            if (writeScreenshot(m_options.shotPath)) {
                std::printf("screenshot %s\n", m_options.shotPath.c_str());
            }
        }
        if (m_options.autoFire && game->isCannonReady() && !m_state->isPaused()) {
            game->fire();
        }
        if (game->isEnded() && m_endedAt == 0) {
            m_endedAt = m_app->getTicks();
            std::printf("ended %s score=%d\n", game->isGameOver() ? "lost" : "won",
                        game->getScore());
            std::fflush(stdout);
        }
        if (m_endedAt != 0 && !m_options.endShotPath.empty() && !m_endShotTaken &&
            m_app->getTicks() - m_endedAt >= 1500) {
            m_endShotTaken = true;
            if (writeScreenshot(m_options.endShotPath)) {
                std::printf("screenshot %s\n", m_options.endShotPath.c_str());
            }
        }
        if (m_options.quitAt >= 0 && since >= m_options.quitAt) {
            printState();
            m_app->quit();
        }
    }

    void printState() {
        Game* game = m_state->getGame();
        if (!m_options.printState || game == nullptr) {
            return;
        }
        std::printf("aim=%.6f shots=%d paused=%d\n", static_cast<double>(game->getAim()),
                    game->getShotCount(), m_state->isPaused() ? 1 : 0);
        std::fflush(stdout);
    }

private:
    SDLApplication* m_app;
    GameplayState* m_state;
    const Options& m_options;
    Game* m_seeded = nullptr;
    uint32_t m_endedAt = 0;
    bool m_endShotTaken = false;
    uint32_t m_readyAt = 0;
    int32_t m_shots = 0;
    bool m_shotTaken = false;
    bool m_shotPending = false;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: game_harness [--seed N] [--difficulty D] "
                             "[--custom rows,cols,start,skulls,danger] [--play] [--print-state] "
                             "[--shot PATH --shot-at MS] [--quit-at MS]\n");
        return 2;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);

    SteppedClock stepped;
    SdlClock real;
    SdlEventSource events;
    X11Platform platform;
    SDLApplication::Seams seams;
    seams.services = true;
    seams.clock = options.play ? static_cast<Clock*>(&real) : &stepped;
    seams.events = &events;
    seams.platform = &platform;
    SDLApplication app(1, argv, String("Bloopland"), 800, 600, false, seams);

    ProfileList* profiles = ProfileList::instance();
    createDefaultProfiles(*profiles);
    profiles->setCurrentIndex(0);
    if (Preferences* prefs = app.getPreferences()) {
        prefs->setValue(kPrefMagicChance, 0);
        // The flat blank background shows when no picture is in the rotation.
        std::vector<String> paths;
        for (const auto& entry : prefs->getBackgrounds()) {
            paths.push_back(entry->getPath());
        }
        for (const String& path : paths) {
            prefs->removeBackground(path);
        }
    }

    HighScoreTable highScores;
    GameplayState game(&app);
    game.setHighScores(&highScores);
    StandInMenu menu(&app, &options.params);
    menu.setTransition(GameplayState::kStateId, &game);
    menu.setTransition(2, &menu);
    game.setTransition(2, &menu);

    const RefPtr<Watcher> watcher = RefPtr<Watcher>::adopt(new Watcher(&app, &game, options));
    app.addUpdateHandler(watcher.get());
    menu.activate(nullptr, nullptr);
    app.run();
    watcher->printState();
    app.removeUpdateHandler(watcher.get());
    if (app.getAssetManager() != nullptr) {
        app.getAssetManager()->shutdown();
    }
    // Every way out (the game back at the menu, a signal, the script) is an end.
    return 0;
}
