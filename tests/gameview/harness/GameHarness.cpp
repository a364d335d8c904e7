// A window with the real application and the real game screen, started the
// way the main menu starts a game: a stand-in screen under transition 2 fills
// the game's parameters and switches to the game; the game's return to the
// menu lands on the stand-in again, which ends the run. No per-user file is
// written. For tests and for trying the screen by hand.
//
//   --seed N  --difficulty D  --custom rows,cols,start,skulls,danger
//   --mode M        the game mode as a number (0 Single Game, 1 Armageddon,
//                   2 Puzzle, 3 Journey, 4 Spider, 5 Tournament)
//   --tournament P,R  a tournament's players and rounds
//   --auto-results  answers the tournament's tables and "Next Player"
//                   messages with clicks at their buttons
//   --set FILE      a puzzle-set file, made the current set for Puzzle mode
//   --continue      continue the place saved in the player's Progress.dat
//                   (read, never written)
//   --play          real clock (for a person)
//   --print-state   "ready warp=X,Y" after the fade-in, then
//                   "aim=A shots=N paused=P score=S" after each shot and at
//                   exit; "spider pos=R,C target=R,C busy=B points=N" when the
//                   spider changes; "turn player=I round=J board=X" (X the
//                   CRC-32 of the cell kinds) as a tournament turn starts;
//                   "results next=N" (-1 the final table) as a table shows;
//                   "high-score" when the entry dialog shows (and on stderr
//                   "focus at the dialog: input" or "none"), "quit" when
//                   the application is asked to quit, and last
//                   "top NAME SCORE cheesy=C won=W" of the game type's list
//   --shot PATH --shot-at MS   a screenshot MS after play begins
//   --quit-at MS    end the run MS after play begins
//   --auto-fire     fire straight up whenever the cannon is ready
//   --end-shot PATH a screenshot 1500 ms after the level has ended
//   --open-prefs MS the preferences dialog MS after play begins, as a menu
//                   item opens it (the game pauses under it); then prints
//                   "prefs open paused=P captured=C pauses=N"
//
// A pause that no key asked for means another client took the focus: the
// run prints "paused by focus loss" and exits with status 1 (a person's run
// goes on until the game returns, then exits with 1).

#include "game/Board.h"
#include "game/Game.h"
#include "game/GameParams.h"
#include "game/Spider.h"
#include "game/StreamCrc32.h"
#include "game/TournamentRules.h"
#include "gameview/GameplayState.h"
#include "gameview/HighScoreEntryDialog.h"
#include "gameview/TournamentResultsDialog.h"
#include "records/HighScoreList.h"
#include "records/HighScoreTable.h"
#include "records/ProgressStore.h"
#include "settings/Preferences.h"
#include "settings/PuzzleSetInfo.h"
#include "shell/SDLApplication.h"
#include "tests/gameview/harness/WindowHarness.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/MessageDialog.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

struct Options {
    GameParams params;
    std::string setPath;
    bool play = false;
    bool printState = false;
    std::string shotPath;
    int32_t shotAt = -1;
    int32_t quitAt = -1;
    bool autoFire = false;
    std::string endShotPath;
    int32_t openPrefsAt = -1;
    bool autoResults = false;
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
        } else if (arg == "--mode" && hasValue) {
            options.params.mode = std::atoi(argv[++i]);
        } else if (arg == "--set" && hasValue) {
            options.setPath = argv[++i];
        } else if (arg == "--continue") {
            options.params.continueGame = 1;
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
        } else if (arg == "--open-prefs" && hasValue) {
            options.openPrefsAt = std::atoi(argv[++i]);
        } else if (arg == "--tournament" && hasValue) {
            GameParams& p = options.params;
            if (std::sscanf(argv[++i], "%d,%d", &p.tournamentPlayers, &p.tournamentRounds) != 2) {
                return false;
            }
        } else if (arg == "--auto-results") {
            options.autoResults = true;
        } else {
            return false;
        }
    }
    // Spider and Tournament are the multiplayer modes.
    options.params.players = options.params.mode == 4 || options.params.mode == 5 ? 1 : 0;
    return true;
}

// The CRC-32 of every stored cell's kind, row by row.
uint32_t boardCrc(const Board* board) {
    std::vector<uint8_t> kinds;
    for (int32_t r = 0; r < board->getStoredRows(); ++r) {
        for (int32_t c = 0; c < board->getColumns(); ++c) {
            kinds.push_back(board->cellAt(r, c)->desc.kind);
        }
    }
    return bytesCrc32(kinds.data(), kinds.size());
}

std::string spiderText(const Spider* spider) {
    char text[128];
    std::snprintf(text, sizeof(text), "spider pos=%d,%d target=%d,%d busy=%d points=%d",
                  spider->getPosition().row, spider->getPosition().col, spider->getTarget().row,
                  spider->getTarget().col, spider->isBusy() ? 1 : 0, spider->getPoints());
    return text;
}

// The middle of a dialog's button, in window pixels of the 800 x 600 window.
void buttonCentre(const BWDialog* dialog, const BWButton* button, int& x, int& y) {
    const Vector3 corner = dialog->getContentOffset() + button->getPosition() - button->getAnchor();
    x = static_cast<int>(corner.x + button->getWidth() / 2);
    y = static_cast<int>(corner.y + button->getHeight() / 2);
}

void writeShot(WindowHarness& harness, const std::string& path) {
    if (harness.grabFrame().writePng(path)) {
        std::printf("screenshot %s\n", path.c_str());
        std::fflush(stdout);
    }
}

// Reports the game's state and runs the scripted screenshots, shots and quit
// between the passes of the loop.
class Script {
public:
    Script(WindowHarness& harness, const Options& options)
        : m_harness(harness), m_options(options) {}

    // False once the run should end.
    bool afterPass() {
        Game* game = m_harness.game();
        if (m_harness.pausedByFocusLoss() && !m_focusReported) {
            m_focusReported = true;
            std::printf("paused by focus loss\n");
            std::fflush(stdout);
            if (!m_options.play) {
                return false;
            }
        }
        if (game == nullptr) {
            return true;
        }
        if (m_readyAt == 0 && m_harness.readyTicks() != 0) {
            m_readyAt = m_harness.readyTicks();
            if (m_options.printState) {
                int x = 0;
                int y = 0;
                m_harness.app().getWarpPoint(x, y);
                std::printf("ready warp=%d,%d\n", x, y);
                std::fflush(stdout);
            }
        }
        if (game != m_game) {
            m_game = game;
            m_shots = 0;
            turnStarted(game);
        }
        if (game->getShotCount() != m_shots) {
            m_shots = game->getShotCount();
            printState();
        }
        if (!twoPlayerPass()) {
            return true;
        }
        game = m_harness.game();
        if (game == nullptr) {
            return true;
        }
        if (m_readyAt == 0) {
            return true;
        }
        const int32_t since = static_cast<int32_t>(m_harness.ticks() - m_readyAt);
        if (!m_options.shotPath.empty() && m_options.shotAt >= 0 && since >= m_options.shotAt &&
            !m_shotTaken) {
            m_shotTaken = true;
            writeShot(m_harness, m_options.shotPath);
            game = m_harness.game();
            if (game == nullptr) {
                return true;
            }
        }
        if (m_options.openPrefsAt >= 0 && since >= m_options.openPrefsAt && !m_prefsOpened) {
            m_prefsOpened = true;
            m_harness.openPreferencesAtTab("General");
            m_harness.step();
            std::printf("prefs open paused=%d captured=%d pauses=%d\n",
                        m_harness.screen().isPaused() ? 1 : 0,
                        m_harness.app().isMouseCaptured() ? 1 : 0, m_harness.pauseCount());
            std::fflush(stdout);
        }
        if (m_options.autoFire && game->isCannonReady() && !m_harness.screen().isPaused()) {
            game->fire();
        }
        if (game->isEnded() && m_endedAt == 0) {
            m_endedAt = m_harness.ticks();
            std::printf("ended %s score=%d\n", game->isGameOver() ? "lost" : "won",
                        game->getScore());
            std::fflush(stdout);
        }
        if (m_endedAt != 0 && !m_options.endShotPath.empty() && !m_endShotTaken &&
            m_harness.ticks() - m_endedAt >= 1500) {
            m_endShotTaken = true;
            writeShot(m_harness, m_options.endShotPath);
        }
        return !(m_options.quitAt >= 0 && since >= m_options.quitAt);
    }

    void turnStarted(Game* game) {
        const TournamentRules* rules =
            dynamic_cast<TournamentRules*>(m_harness.screen().getRules());
        if (!m_options.printState || rules == nullptr) {
            return;
        }
        std::printf("turn player=%d round=%d board=%08x\n", rules->getCurrentPlayer() + 1,
                    rules->getCurrentRound() + 1, boardCrc(game->getBoard()));
        std::fflush(stdout);
    }

    // The spider's and the tournament's lines, and the answers to the
    // tournament's dialogs; false when an answer ended the game.
    bool twoPlayerPass() {
        GameplayState& screen = m_harness.screen();
        if (const Spider* spider = screen.getSpider()) {
            const std::string text = spiderText(spider);
            if (m_options.printState && text != m_spider) {
                std::printf("%s\n", text.c_str());
                std::fflush(stdout);
            }
            m_spider = text;
        }
        TournamentResultsDialog* table = screen.getTournamentResults();
        if (table != nullptr && table != m_table) {
            m_table = table;
            if (m_options.printState) {
                std::printf("results next=%d\n", table->getNextPlayer());
                std::fflush(stdout);
            }
        }
        if (!m_options.autoResults) {
            return true;
        }
        if (table != nullptr && table->isShown()) {
            // The table's button at (520, 450).
            const BWButton* button = table->getButton();
            m_harness.clickAt(static_cast<int>(button->getPosition().x + button->getWidth() / 2),
                              static_cast<int>(button->getPosition().y + button->getHeight() / 2));
            return m_harness.game() != nullptr && !m_harness.returnedToMenu();
        }
        MessageDialog* box = screen.getNextPlayerBox();
        if (box != nullptr && box->isShown()) {
            int x = 0;
            int y = 0;
            buttonCentre(box->getDialog(), box->getFirstButton(), x, y);
            m_harness.clickAt(x, y);
        }
        return m_harness.game() != nullptr;
    }

    void printState() {
        Game* game = m_harness.game();
        if (!m_options.printState || game == nullptr) {
            return;
        }
        std::printf("aim=%.6f shots=%d paused=%d score=%d\n", static_cast<double>(game->getAim()),
                    game->getShotCount(), m_harness.screen().isPaused() ? 1 : 0, game->getScore());
        std::fflush(stdout);
    }

    // What the screen shows over the game and what it asks of the
    // application, once each time it comes.
    void printEvents() {
        if (!m_options.printState) {
            return;
        }
        HighScoreEntryDialog* entry = m_harness.screen().getEntryDialog();
        if (entry != nullptr && entry->isShown() && entry != m_entrySeen) {
            std::printf("high-score\n");
            std::fflush(stdout);
            // A script types the name once the window has the input focus:
            // the focus lines on stderr say when it comes, this one whether
            // it was there already.
            const bool focused = (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0;
            std::fprintf(stderr, "focus at the dialog: %s\n", focused ? "input" : "none");
        }
        m_entrySeen = entry;
        if (m_harness.quitRequested() && !m_quitReported) {
            m_quitReported = true;
            std::printf("quit\n");
            std::fflush(stdout);
        }
    }

    void printTop() {
        if (!m_options.printState) {
            return;
        }
        const HighScoreEntry& top =
            m_harness.highScores().getList(m_options.params.getGameTypeKey()).at(0);
        std::printf("top %s %u cheesy=%d won=%d\n", top.name.c_str(), top.score, top.cheesy ? 1 : 0,
                    top.won ? 1 : 0);
        std::fflush(stdout);
    }

private:
    WindowHarness& m_harness;
    const Options& m_options;
    bool m_focusReported = false;
    uint32_t m_endedAt = 0;
    bool m_endShotTaken = false;
    uint32_t m_readyAt = 0;
    int32_t m_shots = 0;
    bool m_shotTaken = false;
    bool m_prefsOpened = false;
    Game* m_game = nullptr;
    std::string m_spider;
    TournamentResultsDialog* m_table = nullptr;
    HighScoreEntryDialog* m_entrySeen = nullptr;
    bool m_quitReported = false;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: game_harness [--seed N] [--difficulty D] [--mode M] "
                             "[--set FILE] [--continue] "
                             "[--custom rows,cols,start,skulls,danger] [--play] [--print-state] "
                             "[--shot PATH --shot-at MS] [--quit-at MS] [--auto-fire] "
                             "[--end-shot PATH] [--open-prefs MS] [--tournament P,R] "
                             "[--auto-results]\n");
        return 2;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);

    WindowHarnessOptions harnessOptions;
    harnessOptions.params = options.params;
    harnessOptions.realClock = options.play;
    WindowHarness harness(harnessOptions);
    if (!options.setPath.empty()) {
        const RefPtr<PuzzleSetInfo> set =
            RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(String(options.setPath.c_str()), false));
        harness.app().getPreferences()->setCurrentPuzzleSet(set.get());
    }
    if (options.params.continueGame != 0) {
        loadProgress(*ProgressStore::instance());
    }
    Script script(harness, options);
    size_t focusSeen = 0;

    harness.start();
    while (g_stop == 0 && !harness.quitRequested()) {
        if (harness.returnedToMenu()) {
            std::printf("back at the menu\n");
            std::fflush(stdout);
            break;
        }
        harness.step();
        script.printEvents();
        for (; focusSeen < harness.focusLog().size(); ++focusSeen) {
            std::fprintf(stderr, "%s\n", harness.focusLog()[focusSeen].c_str());
        }
        if (!script.afterPass()) {
            break;
        }
    }
    script.printState();
    script.printEvents();
    script.printTop();
    // Every way out (the game back at the menu, a signal, the script) is an
    // end; only a pause nobody asked for is a failure.
    return harness.pausedByFocusLoss() ? 1 : 0;
}
