// How a game ends, without a window: every way out of a game reaches the
// rules once, gives the pointer back, and leaves nothing over the menu, so
// that the next game starts as the first did.

#include "app/KeyCodes.h"
#include "gameview/GameMenu.h"
#include "gameview/GameplayControl.h"
#include "gameview/HighScoreEntryDialog.h"
#include "records/NameLength.h"
#include "records/RecordKeeper.h"
#include "shell/MenuBarOverlay.h"
#include "tests/gameview/InGameSupport.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWTextBox.h"
#include "ui/MessageDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs until the screen has gone back to the menu, counting the entry
// dialogs that came and answering each with Ok or Cancel.
struct EndWatch {
    explicit EndWatch(InGame& game) : game(game) {}
    void step() {
        game.app().step(16);
        note();
    }
    void note() {
        HighScoreEntryDialog* now = game.state()->getEntryDialog();
        if (now != nullptr && now != seen) {
            ++dialogs;
        }
        seen = now;
    }
    void answer(bool ok) {
        ASSERT_NE(game.state()->getEntryDialog(), nullptr);
        game.answerEntry(ok);
        note();
    }
    // Until the menu is entered (answering a dialog with ok), at most ms. A
    // click the end sequence takes first only hurries it.
    void untilMenu(bool ok = true, uint32_t ms = 20000) {
        for (uint32_t t = 0; t < ms && game.menu.entered == 0; t += 16) {
            note();
            if (game.state()->getEntryDialog() != nullptr) {
                answer(ok);
                continue;
            }
            step();
        }
    }
    InGame& game;
    HighScoreEntryDialog* seen = nullptr;
    int dialogs = 0;
};

// Counts what the screen tells it, and what stood in the records each time.
struct CountingKeeper : RecordKeeper {
    explicit CountingKeeper(InGame& game) : game(game) {}
    struct Told {
        bool entryShown;
        uint32_t top;
        int32_t played;
    };
    void gameRecorded() override {
        HighScoreEntryDialog* entry = game.state()->getEntryDialog();
        tells.push_back(Told{entry != nullptr && entry->isShown(), game.list().at(0).score,
                             game.profile->getGamesPlayed()});
        ++told;
    }
    InGame& game;
    int told = 0;
    std::vector<Told> tells;
};

void waitReady(InGame& game) {
    ASSERT_TRUE(
        game.screen.stepUntil([&] { return game.state()->getGame()->isCannonReady(); }, 5000));
}

void pauseAndEnd(InGame& game) {
    game.state()->pause();
    game.release(KeyCodes::kLetterE);
}

TEST(GameEnds, EveryWayOutReachesTheRulesOnceAndTheNextGameStartsClean) {
    using Script = std::function<void(InGame&, EndWatch&)>;
    const struct {
        const char* name;
        int32_t score;
        bool won;
        bool ok;
        Script script;
    } cases[] = {
        {"paused, Abort Game with no dialog", 0, false, true,
         [](InGame& g, EndWatch&) {
             g.state()->pause();
             Bar(g).pick("Game", "Abort Game");
         }},
        {"E, entry Ok", 500, false, true, [](InGame& g, EndWatch&) { pauseAndEnd(g); }},
        {"E, entry Cancel", 500, false, false, [](InGame& g, EndWatch&) { pauseAndEnd(g); }},
        {"E", 0, false, true, [](InGame& g, EndWatch&) { pauseAndEnd(g); }},
        {"the question, Yes, pause, resume, then E", 0, false, true,
         [](InGame& g, EndWatch&) {
             g.state()->getGame()->fire();
             waitReady(g);
             g.state()->requestMulligan();
             ASSERT_TRUE(g.state()->getQuestion()->isShown());
             g.press(KeyCodes::kReturn);
             g.release(KeyCodes::kReturn);
             EXPECT_TRUE(g.state()->getGame()->isCheesy());
             g.state()->pause();
             g.release(KeyCodes::kEscape);
             ASSERT_FALSE(g.state()->isPaused());
             pauseAndEnd(g);
         }},
        {"a focus loss in the skull sequence, then E", 500, false, true,
         [](InGame& g, EndWatch& w) {
             g.state()->getGame()->lose();
             for (int i = 0; i < 10; ++i) {
                 w.step();
             }
             // The window loses the focus (the test's application never
             // holds the pointer, so it is told the control directly).
             g.state()->getControl()->focusChanged(&g.app(), false);
             ASSERT_TRUE(g.state()->isPaused());
             g.release(KeyCodes::kLetterE);
             // The sequence runs to its end before anything is answered.
             for (int i = 0; i < 400; ++i) {
                 w.step();
             }
         }},
        {"a focus loss in the tally, then E", 500, true, true,
         [](InGame& g, EndWatch& w) {
             g.state()->getGame()->win();
             for (int i = 0; i < 30; ++i) {
                 w.step();
             }
             // The window loses the focus (the test's application never
             // holds the pointer, so it is told the control directly).
             g.state()->getControl()->focusChanged(&g.app(), false);
             ASSERT_TRUE(g.state()->isPaused());
             g.release(KeyCodes::kLetterE);
         }},
        {"E with a shot in flight that then loses", 500, false, true,
         [](InGame& g, EndWatch& w) {
             g.state()->getGame()->fire();
             pauseAndEnd(g);
             w.note();
             ASSERT_NE(g.state()->getEntryDialog(), nullptr) << "the abandon asks first";
             // The shot lands and loses behind the dialog.
             g.state()->getGame()->lose();
             for (int i = 0; i < 300; ++i) {
                 w.step();
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InGame game;
        game.open();
        waitReady(game);
        game.state()->getGame()->setScore(c.score);
        CountingKeeper keeper(game);
        game.state()->setRecordKeeper(&keeper);
        EndWatch watch(game);
        c.script(game, watch);
        watch.untilMenu(c.ok);
        EXPECT_EQ(game.menu.entered, 1);
        // Told as the game ended, with the game in the profile; when a name
        // was asked, that was while the dialog showed, and told again after
        // the entry with the records as they stay: nothing the save would
        // miss comes later.
        const bool asked = c.score > 0;
        ASSERT_EQ(keeper.told, asked ? 2 : 1);
        EXPECT_EQ(keeper.tells.front().entryShown, asked);
        EXPECT_EQ(keeper.tells.front().played, 1);
        EXPECT_EQ(keeper.tells.front().top, 0u) << "no name yet";
        EXPECT_FALSE(keeper.tells.back().entryShown);
        EXPECT_EQ(keeper.tells.back().played, 1);
        EXPECT_EQ(keeper.tells.back().top, game.list().at(0).score);
        EXPECT_EQ(game.profile->getGamesPlayed(), 1);
        EXPECT_EQ(game.profile->getGamesWon(), c.won ? 1 : 0);
        EXPECT_EQ(watch.dialogs, c.score > 0 ? 1 : 0);
        EXPECT_EQ(game.app().m_capture, 0) << "after leave";
        EXPECT_EQ(game.app().getInputHandlerCount(), 0);
        // The next game, as the menu would start it.
        game.app().m_manager.unloadGroup(game.state()->getAssetGroup());
        game.open();
        EXPECT_EQ(game.app().m_capture, 1) << "in the next game";
        game.screen.close();
        EXPECT_EQ(game.app().m_capture, 0);
        EXPECT_EQ(game.profile->getGamesPlayed(), 1);
        EXPECT_EQ(keeper.told, asked ? 2 : 1) << "the next game, left unfinished, told nothing";
        game.state()->setRecordKeeper(nullptr);
    }
}

// A quit while a game runs, at each moment a player can quit: the game goes
// into the profile as "Abort Game" would put it there, but nothing is asked,
// the screen stays (the program leaves it at shutdown) and the keeper is not
// told, as the quit saves everything itself. A quit while the entry dialog
// asks for a name enters the score under the name in its box, or under the
// name the box was offered with when it was emptied, or the list's own name
// when there was none: the player was told the score was theirs.
const std::string kTooLong(kMaxNameLength + 20, 'z');
const std::string kTooLongKept(kMaxNameLength, 'z');

TEST(GameEnds, AQuitRecordsTheRunningGameWithoutAskingAnything) {
    using Script = std::function<void(InGame&, EndWatch&)>;
    const Script entryUp = [](InGame& g, EndWatch&) {
        pauseAndEnd(g);
        ASSERT_NE(g.state()->getEntryDialog(), nullptr);
    };
    const auto typed = [entryUp](const char* text) {
        return [entryUp, text](InGame& g, EndWatch& w) {
            entryUp(g, w);
            g.state()->getEntryDialog()->getTextBox()->setText(String(text));
        };
    };
    const struct {
        const char* name;
        int32_t score;
        const char* offered; // the table's current name, which the box starts with
        Script script;
        const char* entered; // the name the score is in the list under, if any
    } cases[] = {
        {"in play, a qualifying score", 500, "", [](InGame&, EndWatch&) {}, nullptr},
        {"paused", 0, "", [](InGame& g, EndWatch&) { g.state()->pause(); }, nullptr},
        {"a shot in flight", 500, "", [](InGame& g, EndWatch&) { g.state()->getGame()->fire(); },
         nullptr},
        {"in the skull sequence, before the rules were told", 500, "",
         [](InGame& g, EndWatch& w) {
             g.state()->getGame()->lose();
             for (int i = 0; i < 10; ++i) {
                 w.step();
             }
         },
         nullptr},
        {"the entry up with the offered name", 500, "Ann", entryUp, "Ann"},
        {"the entry up with a name typed", 500, "Ann", typed("Ada"), "Ada"},
        {"the entry up, the box emptied", 500, "Ann", typed(""), "Ann"},
        {"the entry up, nothing offered or typed", 500, "", entryUp, "Bloop"},
        // The settings may hold any name: the box, and what it stands for,
        // keep what the file readers take back.
        {"the entry up, the box emptied, a name too long offered", 500, kTooLong.c_str(), typed(""),
         kTooLongKept.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InGame game;
        game.table.setCurrentName(String(c.offered));
        game.open();
        waitReady(game);
        game.state()->getGame()->setScore(c.score);
        CountingKeeper keeper(game);
        game.state()->setRecordKeeper(&keeper);
        EndWatch watch(game);
        c.script(game, watch);
        const bool entryBefore = game.state()->getEntryDialog() != nullptr;
        const int toldBefore = keeper.told;
        game.state()->abandonForQuit();
        EXPECT_EQ(game.profile->getGamesPlayed(), 1);
        EXPECT_EQ(game.profile->getGamesWon(), 0);
        if (c.entered != nullptr) {
            EXPECT_EQ(game.list().at(0).score, 500u);
            EXPECT_STREQ(game.list().at(0).name.c_str(), c.entered);
            EXPECT_STREQ(game.table.getCurrentName().c_str(), c.entered);
        } else {
            EXPECT_EQ(game.list().at(0).score, 0u) << "no name was asked, so no entry";
        }
        // What follows the quit sees no new dialog and no switch, and the
        // dialog left up enters nothing more.
        game.state()->abandonForQuit();
        if (entryBefore) {
            game.answerEntry(true);
        }
        for (int i = 0; i < 400; ++i) {
            watch.step();
        }
        EXPECT_EQ(game.state()->getEntryDialog() != nullptr, entryBefore);
        EXPECT_EQ(game.menu.entered, 0);
        EXPECT_EQ(keeper.told, toldBefore) << "the quit saves by itself";
        EXPECT_EQ(game.list().at(1).score, 0u) << "entered once";
        EXPECT_EQ(game.profile->getGamesPlayed(), 1) << "recorded once";
        game.state()->setRecordKeeper(nullptr);
        game.screen.close();
        EXPECT_EQ(game.app().getInputHandlerCount(), 0);
    }
}

TEST(GameEnds, LeavingTakesDownWhatShowsOverTheScreen) {
    enum Up { kQuestion, kEntry, kHelp };
    for (const Up up : {kQuestion, kEntry, kHelp}) {
        SCOPED_TRACE(up);
        InGame game;
        game.withHelp();
        game.open();
        waitReady(game);
        switch (up) {
        case kQuestion:
            game.state()->getGame()->fire();
            waitReady(game);
            game.state()->requestMulligan();
            ASSERT_TRUE(game.state()->getQuestion()->isShown());
            break;
        case kEntry:
            game.state()->getGame()->setScore(500);
            game.state()->pause();
            game.release(KeyCodes::kLetterE);
            ASSERT_NE(game.state()->getEntryDialog(), nullptr);
            break;
        case kHelp:
            game.state()->pause();
            Bar(game).pick("Help", "Game Help...");
            ASSERT_TRUE(game.helpFactory.help.back()->shown);
            break;
        }
        // "Exit Bloop" ends the program: the screen is left at shutdown.
        game.screen.close();
        EXPECT_EQ(game.app().getInputHandlerCount(), 0) << "no handler of theirs stays listed";
        EXPECT_EQ(game.app().getDrawHandlerCount(), 0);
        EXPECT_EQ(game.app().m_capture, 0);
        EXPECT_EQ(game.app().getRecordingSoundPlayer()->getCurrentMusic().length(), 0u);
        EXPECT_EQ(game.state()->getEntryDialog(), nullptr);
        EXPECT_EQ(game.state()->getQuestion(), nullptr);
        EXPECT_FALSE(game.helpFactory.help.back()->shown);
    }
}

// Every visible cell holds one colour the cannon's piece is not: the next
// shot sticks in the hidden overflow row and loses.
void fillToTheBrim(InGame& game) {
    Game* model = game.state()->getGame();
    Board* board = model->getBoard();
    const uint8_t other = static_cast<uint8_t>(model->getCannonPiece().kind % 7 + 1);
    board->beginUpdate();
    for (int32_t r = 0; r < board->getRows(); ++r) {
        for (int32_t c = 0; c < board->getColumns(); ++c) {
            board->addPiece(r, c, BloopDesc(other, 0));
        }
    }
    board->endUpdate();
}

// The first click on the entry's Ok is the dialog's, however the loss before
// it ended: nothing of the skull sequence is left to take it.
TEST(GameEnds, TheFirstClickAfterALossIsTheEntryDialogs) {
    using Script = std::function<void(InGame&)>;
    const struct {
        const char* name;
        Script script;
    } cases[] = {
        {"the sequence runs out", [](InGame& g) { g.state()->getGame()->lose(); }},
        {"a click ends the sequence",
         [](InGame& g) {
             g.state()->getGame()->lose();
             // Every row has turned: the next release ends it.
             for (int i = 0; i < 100; ++i) {
                 g.app().step(16);
             }
             g.clickAt(400, 300);
         }},
        {"a losing shot",
         [](InGame& g) {
             fillToTheBrim(g);
             g.state()->getGame()->fire();
         }},
        {"a shot that loses behind the dialog",
         [](InGame& g) {
             fillToTheBrim(g);
             g.state()->getGame()->fire();
             pauseAndEnd(g);
             ASSERT_NE(g.state()->getEntryDialog(), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InGame game;
        game.open();
        waitReady(game);
        game.state()->getGame()->setScore(500);
        c.script(game);
        ASSERT_TRUE(game.screen.stepUntil(
            [&] {
                HighScoreEntryDialog* entry = game.state()->getEntryDialog();
                return entry != nullptr && entry->isShown() &&
                       game.state()->getGame()->isShotResolved();
            },
            10000));
        // Settled: the pieces in flight are down and every sequence is over.
        for (int i = 0; i < 100; ++i) {
            game.app().step(16);
        }
        game.state()->getEntryDialog()->getTextBox()->setText("Ada");
        game.answerEntry(true);
        EXPECT_EQ(game.menu.entered, 1) << "one click answered";
        EXPECT_EQ(game.list().at(0).score, 500u);
    }
}

} // namespace
