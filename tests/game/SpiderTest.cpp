// The spider of the Spider mode: where its keys aim the web, what a swap
// does to the board, the danger and the points, the swaps that can no longer
// be made, the animations outliving the spider, its keys' handler, and the
// Spider rules around it (the start, the climb, the bonus, the end).

#include "game/Spider.h"
#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/RulesFactory.h"
#include "game/SpiderBonusWatcher.h"
#include "game/SpiderControl.h"
#include "game/SpiderRules.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/BoardInvariants.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/GameRunner.h"
#include "tests/support/RecordingGameHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Difficulty 5 makes the rules read the custom fields. No starting rows and no skulls leave the
// spider alone on the board, and a bar of 20 keeps the danger from filling in tests that are not
// about it.
GameParams spiderParams(int32_t rows, int32_t columns, int32_t danger = 20) {
    GameParams params;
    params.players = 1;
    params.mode = GameModes::kSpider;
    params.difficulty = 5;
    params.seed = 99;
    params.customRows = rows;
    params.customColumns = columns;
    params.customStartingRows = 0;
    params.customSkulls = 0;
    params.customDangerSteps = danger;
    return params;
}

// One Spider game on its own services, as the screen holds it: the rules
// outlive the game. The board starts with the spider alone; place() clears
// it, puts the spider where asked and draws the picture around it.
struct SpiderGame {
    explicit SpiderGame(const GameParams& params)
        : host(GameTypeKey(1, GameModes::kSpider, params.difficulty)) {
        rules = RefPtr<SpiderRules>::adopt(new SpiderRules(params));
        // The game gets plain pointers to the services, the host and the rules, so all three have
        // to exist before it and stay until it is gone.
        game.reset(new Game(&services, &host, rules.get(), params.seed, 0));
    }
    SpiderGame(int32_t rows = 10, int32_t columns = 8) : SpiderGame(spiderParams(rows, columns)) {}

    Spider* spider() { return rules->getSpider(); }
    Board* board() { return game->getBoard(); }
    void clear() {
        Board* b = board();
        b->beginUpdate();
        // Goes over the stored rows, not just the visible ones. The spider's own piece is removed
        // as well, so place() has to call this before it moves the spider.
        for (int32_t r = 0; r < b->getStoredRows(); ++r) {
            for (int32_t c = 0; c < b->getColumns(); ++c) {
                if (b->isOccupied(r, c)) {
                    b->removePiece(r, c);
                }
            }
        }
        b->endUpdate();
    }
    void place(const std::vector<std::string>& picture, const CellCoord& at) {
        clear();
        spider()->moveTo(at);
        // Drawn after the spider is in place. Pictures may mark it with '@' or leave a '.' there;
        // a '.' does not take it off the board.
        fillBoard(*board(), picture);
    }
    void start() { game->start(); }
    void key(int key, int modifiers = 0) {
        // The key goes the way of real input: it waits in the queue until the 1 ms step delivers
        // it. Each key() therefore also moves the clock by 1 ms.
        services.queueKeyDown(key, 0, modifiers);
        services.step(1);
    }
    void step(uint32_t ms, int times = 1) {
        for (int i = 0; i < times; ++i) {
            services.step(ms);
        }
    }
    // A swap with the aimed cell run to its end.
    void swap() {
        key(SpiderControl::kKeySpace);
        // Eight steps are 128 ms, enough for the swap to finish. Tests that interrupt a swap split
        // the same eight steps around their event.
        step(16, 8);
    }
    // Returns the slots played since the last call and empties the record. A bare call of it
    // forgets what came before the step under test.
    std::vector<int> sounds() {
        std::vector<int> slots;
        for (const auto& played : services.getRecordingSoundPlayer()->getPlayed()) {
            slots.push_back(played.slot);
        }
        services.getRecordingSoundPlayer()->clear();
        return slots;
    }

    // Members are destroyed from the last to the first, so the game goes before the rules, and
    // both go before the host and the services.
    FakeGameServices services;
    RecordingGameHost host;
    RefPtr<SpiderRules> rules;
    std::unique_ptr<Game> game;
};

bool contains(const std::vector<int>& slots, int slot) {
    for (const int each : slots) {
        if (each == slot) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(SpiderMove, WhereEachKeyAimsTheWeb) {
    // Without an inserted row the odd rows are shifted; one inserted row
    // shifts the even ones. Keys: U up, D down, L left, R right.
    struct Case {
        const char* what;
        bool inserted;
        int32_t shift;
        CellCoord at;
        const char* keys;
        CellCoord target;
        int32_t direction;
    };
    // The directions run 0 right, 1 down-left, 2 down-right, 3 left, 4 up-right, 5 up-left. Up
    // first takes the up-right cell and down the down-left one: from (3, 4) in a shifted row, "U"
    // gives (2, 5), and "UL" moves on to (2, 4). A web aimed at the spider itself also reports 0,
    // so the direction means something only together with the target.
    const Case cases[] = {
        {"down-left into a shifted row", true, 0, {3, 4}, "D", {4, 3}, 1},
        {"up into a row not shifted", false, 0, {3, 4}, "U", {2, 5}, 4},
        {"down into a row not shifted", false, 0, {3, 4}, "D", {4, 4}, 1},
        {"left at column 0 stays", false, 0, {3, 0}, "L", {3, 0}, 0},
        {"right at the last column stays", false, 0, {3, 7}, "R", {3, 7}, 0},
        {"up at row 0 stays", false, 0, {0, 3}, "U", {0, 3}, 0},
        {"down at the lowest row stays", false, 0, {9, 3}, "D", {9, 3}, 0},
        {"through the spider to the other side", false, 0, {3, 4}, "RL", {3, 3}, 3},
        {"up through the spider's row", false, 0, {3, 4}, "DU", {2, 5}, 4},
        {"left along the row above", false, 0, {3, 4}, "UL", {2, 4}, 5},
        {"left out of the ring", false, 0, {3, 4}, "ULL", {3, 3}, 3},
        {"right out of the ring below", false, 0, {3, 4}, "DRR", {3, 5}, 0},
        {"right along the row below", false, 0, {3, 4}, "DR", {4, 5}, 2},
        {"down after a two-row press", false, 2, {7, 3}, "D", {7, 3}, 0},
        {"down into the last row of a two-row press", false, 2, {6, 3}, "D", {7, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpiderGame g;
        if (c.inserted) {
            // Before place(), because an insertion moves the rows down and would shift a spider
            // that had already been put on its cell.
            g.board()->insertTopRow();
        }
        // A shift of 2 takes the last two of the ten rows out of play, which makes row 7 the
        // lowest one the web can reach.
        g.board()->setCeilingShift(c.shift);
        g.place({}, c.at);
        for (const char* k = c.keys; *k != '\0'; ++k) {
            const int32_t direction = *k == 'U'   ? Spider::kUp
                                      : *k == 'L' ? Spider::kLeft
                                      : *k == 'R' ? Spider::kRight
                                                  : Spider::kDown;
            // The spider is called directly, so the game need not be started and no time passes
            // between the moves.
            g.spider()->move(direction);
        }
        EXPECT_EQ(g.spider()->getTarget(), c.target)
            << g.spider()->getTarget().row << "," << g.spider()->getTarget().col;
        EXPECT_EQ(g.spider()->getWebDirection(), c.direction);
        EXPECT_EQ(g.spider()->getPosition(), c.at);
    }
}

TEST(SpiderSwap, APutDownAddsOneDangerAndDrawsOneColour) {
    SpiderGame g;
    g.start();
    g.place({"1 2 3 4 5 6 7 1"}, {1, 3});
    g.key(SpiderControl::kKeyDown); // (2, 3): empty
    ASSERT_FALSE(g.board()->isOccupied(g.spider()->getTarget()));
    const BloopDesc carried = g.spider()->getCarried();
    // Copied before the swap to foresee its draw. nextInt(7) + 1 gives the kinds 1 to 7, so
    // neither a skull nor a wildcard can be picked up as the next colour.
    MersenneTwister copy(*g.game->getRandom());
    const BloopDesc expected(static_cast<uint8_t>(copy.nextInt(7) + 1), 0);
    const float danger = g.game->getDanger();
    g.swap();
    EXPECT_EQ(g.game->getDanger(), danger + 1.0f);
    EXPECT_EQ(g.spider()->getCarried().kind, expected.kind);
    // Exactly one draw: the game's generator goes on where the copy does.
    EXPECT_EQ(g.game->getRandom()->next(), copy.next());
    EXPECT_EQ(g.spider()->getPosition(), CellCoord(2, 3));
    // The carried piece goes into the cell the spider leaves, and the spider moves into the free
    // one. This hangs the piece under row 0.
    EXPECT_EQ(g.board()->cellAt(1, 3)->desc.kind, carried.kind);
    EXPECT_EQ(g.board()->cellAt(2, 3)->desc.kind, BloopDesc::kSpider);
    EXPECT_FALSE(g.spider()->isBusy());
}

TEST(SpiderSwap, ThreeStayFourGoToTheSpiderAndDropsScoreAndEaseTheDanger) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        int32_t piecesGone;
        int32_t points;
        float danger; // from 9
    };
    // The spider at (1, 2) swaps right with the 1 at (1, 3), which comes to
    // lie next to the 1s at (1, 0) and (1, 1), and to (2, 3) when there is one.
    const Case cases[] = {
        {"three of a kind stay", {"2 2 2 2 2 2 2 2", " 1 1 @ 1 3 . . ."}, 0, 0, 9.0f},
        {"four go, 17 to the spider",
         {"2 2 2 2 2 2 2 2", " 1 1 @ 1 3 . . .", ". . . 1 . . . ."},
         4,
         17,
         9.0f},
        {"a drop of one: 10 points, 2 less danger",
         {"2 2 2 2 2 2 2 2", " 1 1 @ 1 . . . .", ". . . 1 . . . .", " . . . 5 . . . ."},
         5,
         17 + 10,
         7.0f},
        {"a drop of two: 40 points, 4 less danger",
         {"2 2 2 2 2 2 2 2", " 1 1 @ 1 . . . .", ". . . 1 . . . .", " . . . 5 5 . . ."},
         6,
         17 + 40,
         5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpiderGame g;
        g.start();
        g.place(c.picture, {1, 2});
        // Set after start() and place(), and far enough from both 0 and 20 that neither end of the
        // bar can hide a change.
        g.game->setDanger(9.0f);
        // The spider is counted before and after, so it cancels out and the difference is the
        // pieces that went.
        const int32_t before = g.board()->getPieceCount();
        g.key(SpiderControl::kKeyRight);
        ASSERT_EQ(g.spider()->getTarget(), CellCoord(1, 3));
        g.swap();
        EXPECT_EQ(before - g.board()->getPieceCount(), c.piecesGone);
        EXPECT_EQ(g.spider()->getPoints(), c.points);
        EXPECT_EQ(g.game->getScore(), 0) << "the spider's points are its own";
        EXPECT_EQ(g.game->getDanger(), c.danger);
        EXPECT_EQ(g.spider()->getPosition(), CellCoord(1, 3));
    }
}

TEST(SpiderSwap, ASpiderAloneWinsOnceAndSpaceOnItselfDoesNothing) {
    SpiderGame g;
    g.start();
    // (0, 1) and (1, 1) touch the spider's cell. The 1 that the swap brings there joins them and
    // the one at (0, 0).
    g.place({"1 1 @ 1", " . 1 . ."}, {0, 2});
    g.sounds();
    // Not aimed: space is refused and silent.
    EXPECT_FALSE(g.spider()->startCarry());
    g.key(SpiderControl::kKeySpace);
    EXPECT_FALSE(g.spider()->isBusy());
    EXPECT_TRUE(g.sounds().empty());
    // The 1 from (0, 3) joins the three: four go and the spider is alone.
    g.key(SpiderControl::kKeyRight);
    g.swap();
    // The one piece left is the spider itself, and that is the state that wins.
    EXPECT_EQ(g.board()->getPieceCount(), 1);
    EXPECT_EQ(g.host.levelWonCalls(), 1);
    EXPECT_TRUE(g.game->isEnded());
    // The ended game takes no more keys.
    g.key(SpiderControl::kKeyLeft);
    // A second swap after the end would show up as another win or as a spider that moved on from
    // (0, 3).
    g.swap();
    EXPECT_EQ(g.host.levelWonCalls(), 1);
    EXPECT_EQ(g.spider()->getPosition(), CellCoord(0, 3));
}

TEST(SpiderSwap, AClimbThatAPutDownCausesComesAfterThePutDown) {
    // Danger 3 of 3: the put-down's +1 fills the bar, the spider climbs and
    // the ceiling presses.
    SpiderGame g(spiderParams(10, 8, 3));
    g.start();
    g.place({"1 2 3 4 5 6 7 1", " 2 3 . 4 6 7 1 2"}, {2, 3});
    // A bar set to its full 3 does not act by itself. It takes a further step of danger, and here
    // the put-down supplies it.
    g.game->setDanger(3.0f);
    g.key(SpiderControl::kKeyLeft); // (2, 2): empty
    ASSERT_EQ(g.spider()->getTarget(), CellCoord(2, 2));
    const BloopDesc carried = g.spider()->getCarried();
    const int32_t pieces = g.board()->getPieceCount();
    // A single swap covers the whole chain: the piece is put down, the danger steps past the bar,
    // the spider climbs and the ceiling presses.
    g.swap();
    EXPECT_EQ(g.board()->getCeilingShift(), 1);
    EXPECT_EQ(g.board()->getPieceCount(), pieces + 1) << "the put-down piece is kept";
    // The old cell shows the order. Had the spider climbed first, it would have left (2, 3) before
    // putting anything down there, and the carried piece would be missing.
    EXPECT_EQ(g.board()->cellAt(2, 3)->desc.kind, carried.kind);
    // From (2, 2) the cell above, (1, 2), is free.
    EXPECT_EQ(g.spider()->getPosition(), CellCoord(1, 2));
    EXPECT_EQ(g.board()->cellAt(1, 2)->desc.kind, BloopDesc::kSpider);
    EXPECT_EQ(g.board()->countOfKind(BloopDesc::kSpider), 1);
    // The spider was in (2, 2) between the put-down and the climb, and nothing of it may remain
    // there.
    EXPECT_FALSE(g.board()->isOccupied(2, 2));
}

TEST(SpiderSwap, ASwapThatCanNoLongerBeMadeGivesItsCellBack) {
    enum Event { kClimb, kPress, kLoss, kWin };
    struct Case {
        const char* what;
        Event event;
        CellCoord at;
    };
    // From (2, 1) the spider can climb to the free (1, 1); from (8, 3) it
    // aims into row 9, the lowest in play until the ceiling presses.
    const Case cases[] = {
        {"the spider climbed", kClimb, {2, 1}},
        {"the aimed row was pressed out", kPress, {8, 3}},
        {"the game was lost", kLoss, {2, 1}},
        {"the game was won", kWin, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpiderGame g;
        g.start();
        g.place({"1 2 3 4 5 6 7 1", " 2 . 4 5 6 7 1 2"}, c.at);
        // Down aims at a free cell, (3, 0) from (2, 1) and (9, 2) from (8, 3). Finished, this swap
        // would put a piece down, add danger and draw a colour, so each of these would betray a
        // swap that went through after all.
        g.key(SpiderControl::kKeyDown);
        const CellCoord hidden = g.spider()->getTarget();
        ASSERT_NE(hidden, g.spider()->getPosition());
        g.key(SpiderControl::kKeySpace);
        ASSERT_TRUE(g.spider()->isBusy());
        // The aimed cell is hidden as long as the swap runs. Every way out of the swap has to undo
        // this, or the cell would stay hidden.
        ASSERT_NE(g.board()->cellAt(hidden.row, hidden.col)->hidden, 0);
        // Two of the eight steps of a swap run before the event and the other six after it, so the
        // event falls in the middle of the animation.
        g.step(16, 2);
        switch (c.event) {
        case kClimb:
            // Called on the rules and not through the danger bar, so the climb happens while the
            // game's danger stays as it was.
            g.rules->onDangerFull(&g.services, g.game.get(), g.board(), g.game->getRandom());
            ASSERT_EQ(g.spider()->getPosition(), CellCoord(1, 1));
            break;
        case kPress:
            g.board()->dropCeiling();
            break;
        case kLoss:
            g.game->lose();
            break;
        case kWin:
            g.game->win();
            break;
        }
        // Taken after the event: what the climb, the press or the end itself changed is the new
        // starting point, and from here on the broken-off swap may change nothing.
        const std::string board = drawBoard(*g.board());
        const CellCoord position = g.spider()->getPosition();
        const float danger = g.game->getDanger();
        const BloopDesc carried = g.spider()->getCarried();
        g.sounds();
        g.step(16, 6);
        EXPECT_FALSE(g.spider()->isBusy());
        // The spider aims at itself again, so the next space is refused until a key has aimed the
        // web.
        EXPECT_EQ(g.spider()->getTarget(), g.spider()->getPosition());
        EXPECT_EQ(g.spider()->getPosition(), position);
        EXPECT_TRUE(g.spider()->getTaken().isEmpty());
        // The colour is still in hand because no put-down took place. Losing it here would cost
        // the player a piece, and drawing a new one would move the game's generator on.
        EXPECT_EQ(g.spider()->getCarried().kind, carried.kind);
        EXPECT_EQ(g.spider()->getPoints(), 0);
        EXPECT_EQ(g.board()->cellAt(hidden.row, hidden.col)->hidden, 0);
        EXPECT_EQ(g.game->getDanger(), danger);
        if (c.event == kClimb || c.event == kPress || c.event == kWin) {
            // The loss turns the rows into skulls as it goes.
            EXPECT_EQ(drawBoard(*g.board()), board);
        }
        if (c.event == kClimb || c.event == kPress) {
            EXPECT_TRUE(g.sounds().empty());
        }
    }
}

TEST(SpiderAnimations, AnAbandonMidAnimationLeavesNothingBehind) {
    struct Case {
        const char* what;
        int key;
        uint32_t after;
    };
    const Case cases[] = {
        {"40 ms into the web", SpiderControl::kKeyRight, 40},
        {"60 ms into a swap", SpiderControl::kKeySpace, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = std::make_unique<SpiderGame>();
        g->start();
        g->place({"1 2 3 4 5 6 7 1"}, {1, 3});
        // Aims the web first, since space does nothing while the spider aims at itself. The 160 ms
        // that follow end this animation, so that exactly one is running after the case's own key.
        g->key(SpiderControl::kKeyUp);
        g->step(16, 10);
        ASSERT_EQ(g->spider()->getRunningAnimations(), 0);
        g->key(c.key);
        ASSERT_EQ(g->spider()->getRunningAnimations(), 1);
        // key() has already used 1 ms, so 39 more make the 40 ms of the first case and 59 the 60
        // ms of the second.
        g->step(c.after - 1);
        // The screen deletes the game first; the last reference to the
        // rules, with the spider, goes after it.
        g->game.reset();
        // Counted after the game has gone and taken its own handlers along. The one handler
        // missing after the next line can then only be the animation's.
        const int32_t updates = g->services.getUpdateHandlerCount();
        g->rules = RefPtr<SpiderRules>();
        EXPECT_EQ(g->services.getUpdateHandlerCount(), updates - 1)
            << "the animation left with its spider";
        EXPECT_EQ(g->services.getInputHandlerCount(), 0) << "the keys left with the rules";
        // Runs on with the spider deleted: a handler that was still registered would now be called
        // on a destroyed object.
        g->step(16, 10);
    }
}

TEST(SpiderControlKeys, EachKeyItsCallAndSound) {
    struct Case {
        const char* what;
        int key;
        int modifiers;
        CellCoord target; // after the key, from the spider at (3, 4) aimed at itself
        int sound;        // -1 none
    };
    // Letters and arrows share their calls, and the modifiers make no difference. The targets are
    // those of a shifted row: up from (3, 4) is (2, 5) and down is (4, 4).
    const Case cases[] = {
        {"up arrow", SpiderControl::kKeyUp, 0, {2, 5}, kSoundWeb},
        {"w with shift", 'w', 0x0001, {2, 5}, kSoundWeb},
        {"down arrow", SpiderControl::kKeyDown, 0, {4, 4}, kSoundWeb},
        {"s with control", 's', 0x0040, {4, 4}, kSoundWeb},
        {"left arrow", SpiderControl::kKeyLeft, 0, {3, 3}, kSoundWeb},
        {"a", 'a', 0, {3, 3}, kSoundWeb},
        {"right arrow", SpiderControl::kKeyRight, 0, {3, 5}, kSoundWeb},
        {"d", 'd', 0, {3, 5}, kSoundWeb},
        {"space, not aimed", SpiderControl::kKeySpace, 0, {3, 4}, -1},
        {"another key", 'x', 0, {3, 4}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpiderGame g;
        g.start();
        g.place({}, {3, 4});
        g.sounds();
        const int32_t redraws = g.services.getRedrawRequests();
        // The handler is called directly and not through the queue, to see what it returns: false
        // for each key, also for those it acts on.
        EXPECT_FALSE(g.rules->getControl()->keyDown(nullptr, c.key, 0, c.modifiers));
        EXPECT_EQ(g.spider()->getTarget(), c.target);
        const std::vector<int> played = g.sounds();
        EXPECT_EQ(played.size(), c.sound < 0 ? 0u : 1u);
        if (c.sound >= 0 && !played.empty()) {
            EXPECT_EQ(played[0], c.sound);
        }
        // A redraw is asked for whatever the key was, even for 'x' and for a space that was
        // refused.
        EXPECT_GT(g.services.getRedrawRequests(), redraws);
    }
    // Space when aimed starts the swap with its own sound; an arrow during
    // the swap replays the web sound without moving the target.
    SpiderGame g;
    g.start();
    g.place({"1 1 1 1 1 1 1 1"}, {1, 3});
    g.rules->getControl()->keyDown(nullptr, SpiderControl::kKeyUp, 0, 0);
    g.sounds();
    EXPECT_FALSE(g.rules->getControl()->keyDown(nullptr, SpiderControl::kKeySpace, 0, 0));
    // Compared as a whole list, so the swap's sound has to be the only one and no web sound may
    // come with it.
    EXPECT_EQ(g.sounds(), std::vector<int>{kSoundSpiderMove});
    const CellCoord target = g.spider()->getTarget();
    g.rules->getControl()->keyDown(nullptr, SpiderControl::kKeyLeft, 0, 0);
    EXPECT_EQ(g.spider()->getTarget(), target);
    EXPECT_EQ(g.sounds(), std::vector<int>{kSoundWeb});
}

TEST(SpiderControlKeys, OnlyWhileItsGameRuns) {
    // Paused during the fade-in, the start puts the keys in front of the
    // pause menu: they must do nothing until the game resumes.
    SpiderGame g;
    // Placed while the game has not started; start() keeps the board as it stands.
    g.place({}, {3, 4});
    g.game->pause();
    g.start();
    // Starting a paused game already creates the control, so it is the pause and not a missing
    // handler that has to hold the keys back.
    ASSERT_NE(g.rules->getControl(), nullptr);
    g.sounds();
    g.key(SpiderControl::kKeyLeft);
    EXPECT_EQ(g.spider()->getTarget(), CellCoord(3, 4));
    EXPECT_TRUE(g.sounds().empty());
    g.game->resume();
    // The same key now works, which shows that the earlier one was dropped and not kept for later:
    // the web is one step to the left, at (3, 3).
    g.key(SpiderControl::kKeyLeft);
    EXPECT_EQ(g.spider()->getTarget(), CellCoord(3, 3));
    g.game->lose();
    g.sounds();
    g.key(SpiderControl::kKeyRight);
    EXPECT_EQ(g.spider()->getTarget(), CellCoord(3, 3));
    // Looks for the web sound alone, because a loss goes on through this step and the record need
    // not be empty.
    EXPECT_FALSE(contains(g.sounds(), kSoundWeb));
}

TEST(SpiderRules, MediumStartsBelowTheFilledRows) {
    GameParams params;
    params.players = 1;
    params.mode = GameModes::kSpider;
    params.difficulty = 2;
    params.seed = 12345;
    SpiderGame g(params);
    // Medium fills rows 0 to 7, so the spider begins in the first column of row 8. The count below
    // is 8 * 17 = 136 pieces and the spider.
    EXPECT_EQ(g.spider()->getPosition(), CellCoord(8, 0));
    EXPECT_EQ(g.board()->cellAt(8, 0)->desc.kind, BloopDesc::kSpider);
    for (int32_t c = 0; c < g.board()->getColumns(); ++c) {
        EXPECT_TRUE(g.board()->isOccupied(7, c)) << c;
    }
    EXPECT_EQ(g.board()->getPieceCount(), 8 * 17 + 1);
    EXPECT_TRUE(g.rules->getTitle().empty());
    EXPECT_FALSE(g.rules->hasNextLevel());
    EXPECT_EQ(g.rules->getControl(), nullptr) << "the keys come with play";
    g.start();
    EXPECT_NE(g.rules->getControl(), nullptr);
    // From the start the host holds a plain pointer to the spider. The end of the game has to take
    // it back before the spider goes.
    EXPECT_EQ(g.host.spiderScore(), g.spider());
}

TEST(SpiderRules, CustomStartingRowsLeaveTheSpiderAVisibleRow) {
    struct Case {
        int32_t rows;
        int32_t startingRows;
        int32_t filled;
    };
    // What the custom dialog lets through before its rows spinner is first
    // moved, and what it allows after.
    const Case cases[] = {{14, 14, 12}, {14, 29, 12}, {14, 13, 12}, {14, 12, 12},
                          {14, 7, 7},   {5, 5, 3},    {5, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.rows) + ", starting rows " +
                     std::to_string(c.startingRows));
        GameParams params = spiderParams(c.rows, 10);
        params.customStartingRows = c.startingRows;
        SpiderGame g(params);
        // The rules keep two rows free below the filled ones: 14 rows allow 12 and 5 rows allow 3,
        // while 7 of 14 is left alone. The spider takes the first of the two, and the row under it
        // still has room for a shot that sticks there.
        EXPECT_EQ(g.rules->getStartingRows(), c.filled);
        EXPECT_EQ(g.spider()->getPosition(), CellCoord(c.filled, 0));
        EXPECT_EQ(g.board()->getPieceCount(), c.filled * 10 + 1);
        EXPECT_FALSE(g.board()->overflow()) << "the spider stands on a visible row";
    }

    // The fullest board's first shots, one of them stuck under the spider
    // at the board's left wall, do not end the game.
    for (const uint32_t aimSeed : {7u, 1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("aim seed " + std::to_string(aimSeed));
        GameRunSetup setup;
        setup.params = spiderParams(14, 10, 10);
        setup.params.customStartingRows = 14;
        // The game seed is the same in every round, so the board does not change and the aim seeds
        // alone vary where the three shots go.
        setup.params.seed = 5;
        GameRunner runner(setup);
        std::string error;
        ASSERT_TRUE(runner.runAuto(3, aimSeed, nullptr, &error)) << error;
        EXPECT_FALSE(runner.isOver()) << runner.endLine();
    }
}

TEST(SpiderRules, AFullDangerBarLetsTheSpiderClimb) {
    // Rows 0 and 2 are not shifted, row 1 is: from (2, c) the upper
    // neighbours are (1, c - 1) and (1, c); from (1, c) they are (0, c) and
    // (0, c + 1).
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        CellCoord at;
        CellCoord after;
    };
    // The cell with the spider's own column is tried first, and the other upper neighbour when
    // that one is taken. From (2, 3) these are (1, 3) and then (1, 2). At (2, 0) the second would
    // be (1, -1), so the spider stays.
    const Case cases[] = {
        {"straight up when free", {"1 1 1 1 1 1 1 1", " . . . . . . . ."}, {2, 3}, {1, 3}},
        {"the other neighbour", {"1 1 1 1 1 1 1 1", " 1 1 . 1 1 1 1 1"}, {2, 3}, {1, 2}},
        {"both taken: stays", {"1 1 1 1 1 1 1 1", " 1 1 1 1 1 1 1 1"}, {2, 3}, {2, 3}},
        {"the other one off the board", {"1 1 1 1 1 1 1 1", " 1 1 1 1 1 1 1 1"}, {2, 0}, {2, 0}},
        {"from a shifted row", {"1 1 1 . 1 1 1 1"}, {1, 2}, {0, 3}},
        {"row 0 stays", {". . . . . . . ."}, {0, 4}, {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpiderGame g;
        g.place(c.picture, c.at);
        g.rules->onDangerFull(&g.services, g.game.get(), g.board(), g.game->getRandom());
        EXPECT_EQ(g.spider()->getPosition(), c.after);
        // The ceiling presses in every case, also where the spider found no cell to climb to.
        EXPECT_EQ(g.board()->getCeilingShift(), 1);
        // One spider piece on the board means that a climb emptied the old cell and a refused one
        // added nothing.
        EXPECT_EQ(g.board()->countOfKind(BloopDesc::kSpider), 1);
    }
}

TEST(SpiderRules, AClimbDropsWhatHungFromTheSpiderAlone) {
    // The spider at (2, 3) climbs to the free (1, 3). Below it, (3, 2) and
    // (3, 3) touch only its old cell in row 2; (2, 4) touches both cells.
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::vector<CellCoord> fallen;
        std::vector<CellCoord> kept;
        bool won;
    };
    // A piece stays if some chain of neighbours leads to row 0 or to the spider's new cell. In the
    // second case (3, 3) holds on through (3, 4) and (2, 5) to row 1. In the fourth, (2, 4)
    // touches (1, 3) and stays with nothing above it, while (3, 2) touched just the cell the
    // spider left.
    const Case cases[] = {
        {"a piece under the spider falls",
         {"1 1 1 1 1 1 1 1", " 2 2 2 . 2 2 2 2", ". . . @ . . . .", " . . . 5 . . . ."},
         {{3, 3}},
         {{1, 2}, {1, 4}},
         false},
        {"a chain that reaches row 0 elsewhere stays",
         {"1 1 1 1 1 1 1 1", " 2 2 2 . 2 2 2 2", ". . . @ . 3 . .", " . . . 5 5 . . ."},
         {},
         {{3, 3}, {3, 4}, {2, 5}},
         false},
        {"a chain of two kinds falls whole",
         {"1 1 1 1 1 1 1 1", " 2 2 2 . 2 2 2 2", ". . . @ . . . .", " . . 5 6 . . . .",
          ". . 6 . . . . ."},
         {{3, 2}, {3, 3}, {4, 2}},
         {},
         false},
        {"what still touches the spider stays, row 0 or not",
         {"1 1 . . . . 1 1", " . . . . . . . .", ". . . @ 4 . . .", " . . 5 . . . . ."},
         {{3, 2}},
         {{2, 4}},
         false},
        {"the last piece falling wins",
         {". . . . . . . .", " . . . . . . . .", ". . . @ . . . .", " . . 5 5 . . . ."},
         {{3, 2}, {3, 3}},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpiderGame g(spiderParams(10, 8, 3));
        g.start();
        g.place(c.picture, {2, 3});
        // Each picture has to be sound before the climb, or a piece found in the air afterwards
        // would say nothing about the climb.
        ASSERT_EQ(checkBoardInvariants(*g.board(), true), "");
        g.game->setDanger(3.0f);
        const int32_t before = g.board()->getPieceCount();
        g.sounds();
        // Goes through the game, not straight to the rules: with the bar at its full 3, this step
        // sets off the climb and the press, and the bar is back at 0 afterwards.
        g.game->addDanger(1.0f);
        EXPECT_EQ(g.spider()->getPosition(), CellCoord(1, 3));
        EXPECT_EQ(g.board()->getCeilingShift(), 1);
        EXPECT_EQ(checkBoardInvariants(*g.board(), true), "");
        for (const CellCoord& cell : c.fallen) {
            EXPECT_FALSE(g.board()->isOccupied(cell.row, cell.col)) << cell.row << "," << cell.col;
        }
        for (const CellCoord& cell : c.kept) {
            EXPECT_TRUE(g.board()->isOccupied(cell.row, cell.col)) << cell.row << "," << cell.col;
        }
        // The listed cells cover only part of the board. The count makes sure that nothing else
        // went with them.
        EXPECT_EQ(before - g.board()->getPieceCount(), static_cast<int32_t>(c.fallen.size()));
        // Neither player made the drop: it pays nobody, eases no danger and
        // plays no fanfare.
        EXPECT_EQ(g.spider()->getPoints(), 0);
        EXPECT_EQ(g.game->getScore(), 0);
        EXPECT_EQ(g.game->getDanger(), 0.0f);
        const std::vector<int> sounds = g.sounds();
        EXPECT_FALSE(contains(sounds, kSoundFanfareFull));
        EXPECT_FALSE(contains(sounds, kSoundFanfareShort));
        // A drop after a climb can win the game as well: in the last case both 5s fall and the
        // spider is alone.
        EXPECT_EQ(g.host.levelWonCalls(), c.won ? 1 : 0);
        EXPECT_EQ(g.game->isEnded(), c.won);
    }
}

TEST(SpiderRules, AutoPlayedGamesWhoseClimbsLeftPiecesInTheAir) {
    // Whole games where a climb once left pieces hanging from nothing (at
    // shot 13 or 14); the runner checks every board after every shot.
    struct Case {
        int32_t difficulty;
        uint32_t seed;
        uint32_t aimSeed;
    };
    const Case cases[] = {{1, 4, 16}, {4, 14, 21}, {4, 15, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", seed " +
                     std::to_string(c.seed) + ", aim seed " + std::to_string(c.aimSeed));
        GameRunSetup setup;
        setup.params.players = 1;
        setup.params.mode = GameModes::kSpider;
        setup.params.difficulty = c.difficulty;
        setup.params.seed = c.seed;
        GameRunner runner(setup);
        std::string error;
        // Twenty shots carry each game past the shots named above. The runner reports the first
        // failed check through error.
        EXPECT_TRUE(runner.runAuto(20, c.aimSeed, nullptr, &error)) << error;
    }
}

TEST(SpiderRules, TheWatcherCreditsExactlyTheTally) {
    // Through a whole win: the runner's host plays the tally and the rules.
    GameRunSetup setup;
    setup.params = spiderParams(10, 8);
    setup.magicChance = 0;
    GameRunner runner(setup);
    // The runner returns the rules by their base type. The cast gives null if the mode had been
    // set up with other rules, and the test stops there.
    SpiderRules* rules = dynamic_cast<SpiderRules*>(runner.rules());
    ASSERT_NE(rules, nullptr);
    const int32_t before = runner.game()->getScore();
    runner.game()->win();
    ASSERT_NE(rules->getBonusWatcher(), nullptr);
    std::string error;
    // Enough time for the tally to count out and for the host to finish the game. The watcher must
    // be gone by then, since it exists only from the win to the end of the level.
    runner.wait(12000);
    EXPECT_GT(runner.game()->getScore(), before);
    // The spider receives the same amount the game's score gained, neither more nor less, even
    // though the score grows bit by bit.
    EXPECT_EQ(rules->getSpider()->getPoints(), runner.game()->getScore() - before);
    EXPECT_EQ(rules->getBonusWatcher(), nullptr);
    EXPECT_EQ(runner.host().afterHighScoreCalls(), 1);
    EXPECT_EQ(runner.host().askHighScoreCalls(), 0);

    // The tally's last points and its end in one pass: the end must not
    // lose them.
    SpiderGame g;
    g.start();
    g.rules->levelWon(&g.services, g.game.get());
    g.game->addScore(500);
    // No step runs between addScore() and this call, so the watcher had no update in which to see
    // the 500. The end of the level has to credit what is outstanding before it drops the watcher.
    g.rules->levelDone(&g.services, g.game.get(), &g.host);
    EXPECT_EQ(g.spider()->getPoints(), 500);
    EXPECT_EQ(g.rules->getBonusWatcher(), nullptr);
    EXPECT_EQ(g.host.nextLevelCalls(), 1);
}

TEST(SpiderRules, EveryEndRecordsNothingAndGoesBackOnce) {
    enum End { kWon, kLost, kAbandoned };
    for (const End end : {kWon, kLost, kAbandoned}) {
        SCOPED_TRACE(end);
        SpiderGame g;
        g.start();
        // Called for the loss and the abandon too, so that each end finds a bonus watcher it has
        // to clear away.
        g.rules->levelWon(&g.services, g.game.get());
        const int32_t inputs = g.services.getInputHandlerCount();
        if (end == kAbandoned) {
            // No high score list is handed over: these rules record nothing, and an end that used
            // the list would meet a null pointer.
            g.rules->gameAbandoned(&g.services, g.game.get(), &g.host, nullptr);
        } else {
            g.rules->gameOver(&g.services, g.game.get(), &g.host, nullptr, end == kWon);
        }
        EXPECT_EQ(g.host.afterHighScoreCalls(), 1);
        EXPECT_EQ(g.host.askHighScoreCalls(), 0);
        // The host must let go of the spider here, because the rules own it and may be released
        // soon after.
        EXPECT_EQ(g.host.spiderScore(), nullptr);
        EXPECT_EQ(g.rules->getControl(), nullptr);
        EXPECT_EQ(g.rules->getBonusWatcher(), nullptr);
        // Exactly one input handler goes, the spider's keys. The handlers that others registered
        // have to stay.
        EXPECT_EQ(g.services.getInputHandlerCount(), inputs - 1);
    }
}
