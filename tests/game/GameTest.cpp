/*
 * Checks the rules of the game model: drawing pieces, aiming, danger, winning and losing, loading
 * the cannon, and the first deal. Most tests put a small picture board on the fake services and
 * call the model directly, without stepping the clock, so they see the state right after each
 * call. Landings go straight to landColorBloop, which works on the board at once but hands back
 * its score and danger for the caller to add. All randomness comes from one seeded generator, so
 * the number and order of draws are part of what is tested.
 */
#include "assets/ThemeSlots.h"
#include "game/BubbleActor.h"
#include "game/CollisionHandlers.h"
#include "game/Scoring.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/BoardInvariants.h"
#include "tests/support/GameRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// All seven colours are present, so the choice of a piece is not narrowed by the board.
const std::vector<std::string> kAllColours = {"1 2 3 4 5 6 7 1 2 3 4 5 6 7 1 2 3"};

// The first generator is taken by value and wound forward until its index meets the other's, which
// leaves the game's generator untouched. Only the indexes are compared, so this suits short runs
// of draws; it gives up at 100.
int32_t drawsOf(MersenneTwister before, const MersenneTwister& after) {
    int32_t n = 0;
    while (before.getIndex() != after.getIndex() && n < 100) {
        before.next();
        ++n;
    }
    return n;
}

} // namespace

TEST(GameModel, PieceDrawsCostTwoAndARowOne) {
    for (const int32_t magic : {0, 1, 100, 10000}) {
        PictureGame play(kAllColours, 2, magic);
        MersenneTwister& rng = *play.game->getRandom();
        const MersenneTwister before = rng;
        play.game->chooseNextPiece(true);
        // The cost must not depend on the magic chance. If it did, games with the same seed but
        // different chances would drift apart before the first magic piece, and the next test
        // would fail.
        EXPECT_EQ(drawsOf(before, rng), 2) << "magic " << magic;
        const MersenneTwister middle = rng;
        const BloopDesc row = play.game->chooseNextPiece(false);
        // A piece for a row cannot be magic, not even at a chance of 10000, so it needs no draw to
        // decide that.
        EXPECT_EQ(drawsOf(middle, rng), 1) << "magic " << magic;
        EXPECT_TRUE(row.isColour());
    }
}

TEST(GameModel, MagicChanceZeroAndOneAgreeUntilTheFirstMagicPiece) {
    PictureGame never(kAllColours, 2, 0);
    PictureGame rarely(kAllColours, 2, 1);
    for (int i = 0; i < 2000; ++i) {
        const BloopDesc a = never.game->chooseNextPiece(true);
        const BloopDesc b = rarely.game->chooseNextPiece(true);
        // From here on the kinds may rightly differ, so the comparison ends.
        if (b.isMagic()) {
            break;
        }
        ASSERT_EQ(a.kind, b.kind) << "piece " << i;
    }
}

TEST(GameModel, TopRawDrawNeverLeavesTheKindRange) {
    // Game 2180022's second output is 0xFFFFFFF1, whose scaled draw rounds up.
    PictureGame plain(kAllColours, 2, 0);
    // The game has already used its generator while starting. Seeding it again makes the next
    // piece take the first two outputs, and the second of them picks the kind.
    plain.game->getRandom()->seed(2180022);
    // 7 is the last colour. A draw that reached the full range would go one past it.
    EXPECT_EQ(plain.game->chooseNextPiece(true).kind, 7);

    PictureGame magic(kAllColours, 2, 10000);
    magic.game->getRandom()->seed(2180022);
    // With every piece magic the same output picks from the magic kinds, and 11 is the last of
    // them.
    EXPECT_EQ(magic.game->chooseNextPiece(true).kind, 11);

    GameRunSetup setup;
    setup.params.difficulty = 2;
    // Here the number is the game's own seed, so the extreme draw falls into the deal itself and
    // not into a piece chosen later.
    setup.params.seed = 2180022;
    GameRunner runner(setup);
    EXPECT_EQ(runner.game()->getBoard()->countOfKind(BloopDesc::kSkull), 0);
}

TEST(GameModel, PieceChoiceFollowsTheColoursOnTheBoard) {
    PictureGame only4({"4 4 . 4"}, 2, 0);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(only4.game->chooseNextPiece(true).kind, 4);
    }
    PictureGame sparse({"2 . 6"}, 2, 0);
    std::set<uint8_t> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(sparse.game->chooseNextPiece(true).kind);
    }
    EXPECT_EQ(seen, (std::set<uint8_t>{2, 6}));
    // With no colours on the board to follow, the choice falls back to all seven. The seed is
    // fixed, so 500 draws give the same set on every run.
    PictureGame empty({}, 2, 0);
    seen.clear();
    for (int i = 0; i < 500; ++i) {
        seen.insert(empty.game->chooseNextPiece(true).kind);
    }
    EXPECT_EQ(seen, (std::set<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
    PictureGame always(kAllColours, 2, 10000);
    EXPECT_TRUE(always.game->getCannonPiece().isMagic());
    EXPECT_TRUE(always.game->getNextPiece().isMagic());
}

TEST(GameModel, AimStaysWithinTheLimits) {
    PictureGame play(kAllColours);
    // The angle starts straight up, as y grows downwards, and lies midway between the two limits.
    EXPECT_FLOAT_EQ(play.game->getAim(), 1.5f * PI);
    // aim takes a change, not an angle, and holds the sum within the limits, however large the
    // change is.
    play.game->aim(-100.0f);
    EXPECT_EQ(play.game->getAim(), Game::kAimMin);
    play.game->aim(0.05f);
    EXPECT_EQ(play.game->getAim(), Game::kAimMin + 0.05f);
    play.game->aim(1e9f);
    EXPECT_EQ(play.game->getAim(), Game::kAimMax);
    // The limits are PI + 0.1 and 2 PI - 0.1, which keeps the cannon a little short of level on
    // both sides.
    EXPECT_FLOAT_EQ(Game::kAimMin, 3.24159f);
    EXPECT_FLOAT_EQ(Game::kAimMax, 6.18318f);
}

TEST(GameModel, DangerOverflowsOnceAboveTheLimit) {
    PictureGame play(kAllColours, 2);
    const int32_t limit = play.game->getDangerLimit();
    ASSERT_EQ(limit, 8);
    play.game->setDanger(static_cast<float>(limit));
    // Adding nothing still makes the comparison with the limit, here at exactly 8.
    play.game->addDanger(0.0f);
    EXPECT_EQ(play.rules->onDangerFullCalls(), 0) << "equal to the limit is not over it";
    play.game->addDanger(1.0f);
    EXPECT_EQ(play.rules->onDangerFullCalls(), 1);
    // The surplus is not carried over: 9 against a limit of 8 leaves 0, not 1.
    EXPECT_EQ(play.game->getDanger(), 0.0f);
    EXPECT_EQ(play.board()->getCeilingShift(), 1);
    EXPECT_EQ(play.sounds()->countOf(kSoundDrill), 1);
    play.game->addDanger(-5.0f);
    EXPECT_EQ(play.game->getDanger(), 0.0f) << "danger never goes below 0";
}

TEST(GameModel, DangerOverflowThatOverflowsTheBoardLosesOnce) {
    PictureGame play({"1 2 3", " 1 2 3", "1 2 3", " 1 2 3", "1 2 3", " 1 2 3", "1 2 3", " 1 2 3",
                      "1 2 3", " 1 2 3", "1 2 3", " 1 2 3", "1 2 3", " 1 2 3"},
                     2);
    play.game->setDanger(8.0f);
    // 9 is over the limit of 8, and the press it causes pushes the fourteen filled rows too far
    // down. The loss thus happens inside addDanger.
    play.game->addDanger(1.0f);
    EXPECT_TRUE(play.game->isGameOver());
    EXPECT_EQ(play.sounds()->countOf(kSoundLoss), 1);
    play.game->lose();
    // Resolving a shot after the end must neither repeat the loss nor load the cannon.
    play.game->resolveShot();
    EXPECT_EQ(play.sounds()->countOf(kSoundLoss), 1) << "a level ends once";
    EXPECT_FALSE(play.game->isCannonReady());
}

TEST(GameModel, OnlySkullsLeftAreCarriedOffAndWin) {
    PictureGame play({"S S 1 1 . .", " . . . 3 3 .", ". . . . . S"}, 2);
    int32_t score = 0, danger = 0;
    Vector3 pan(0, 0, 0);
    // Clears the 1s; the 3s drop; only skulls remain.
    landColorBloop(&score, &danger, play.services.get(), play.game.get(), BloopDesc(1, 0), 0, 4,
                   &pan);
    EXPECT_EQ(play.board()->getPieceCount(), 0);
    EXPECT_EQ(play.host.levelWonCalls(), 1);
    EXPECT_TRUE(play.game->isEnded());
    // isGameOver means lost, while isEnded is true for a win as well.
    EXPECT_FALSE(play.game->isGameOver());
    // The skulls' score went straight to the game; the landing's own score
    // is the caller's to add.
    EXPECT_EQ(play.game->getScore(), transportScore(2));
    // The landed 1 makes a group of three. The two 3s drop as one group and the skull that hung
    // below them as another, so the drops are scored apart. The two skulls at the ceiling are not
    // included here.
    EXPECT_EQ(score, transportScore(3) + dropScore(2) + dropScore(1));
    EXPECT_EQ(danger, 1 + dropDanger(2) + dropDanger(1));
}

TEST(GameModel, ClearAtTheDangerLimitEndsTheLevelWithoutAPress) {
    PictureGame play({"1 1 . ."}, 2);
    play.game->setDanger(8.0f);
    int32_t score = 0, danger = 0;
    Vector3 pan(0, 0, 0);
    landColorBloop(&score, &danger, play.services.get(), play.game.get(), BloopDesc(1, 0), 0, 2,
                   &pan);
    play.game->addScore(score);
    // The landing's 1 danger would lift 8 to 9 and bring the ceiling down. The level was already
    // won inside landColorBloop, though, so the late addition must have no effect.
    play.game->addDanger(static_cast<float>(danger));
    EXPECT_EQ(play.host.levelWonCalls(), 1);
    EXPECT_EQ(play.board()->getCeilingShift(), 0);
    EXPECT_EQ(play.sounds()->countOf(kSoundDrill), 0);
    // The first ending stands: a second win is not reported to the host, and a later loss does not
    // turn the win into a defeat.
    play.game->win();
    play.game->lose();
    EXPECT_EQ(play.host.levelWonCalls(), 1);
    EXPECT_FALSE(play.game->isGameOver());
}

TEST(GameModel, LoadCannonGate) {
    struct Case {
        const char* name;
        std::function<void(PictureGame&)> setup;
        bool loads;
    };
    const Case cases[] = {
        {"everything settled", [](PictureGame& p) { p.game->getBubble()->setArrived(); }, true},
        {"bubble not yet arrived", [](PictureGame&) {}, false},
        {"cannon already ready",
         [](PictureGame& p) {
             // The other refusal cases let the bubble arrive as well, so that only the condition
             // they are named after can hold the loading back.
             p.game->getBubble()->setArrived();
             p.game->setCannonReady(true);
         },
         false},
        {"game lost",
         [](PictureGame& p) {
             p.game->getBubble()->setArrived();
             p.game->lose();
         },
         false},
        {"empty board",
         [](PictureGame& p) {
             p.game->getBubble()->setArrived();
             // The board holds a single piece, so removing its group empties it.
             p.board()->removeGroup(p.board()->cellAt(0, 0)->group);
         },
         false},
    };
    for (const Case& c : cases) {
        PictureGame play({"2 . ."}, 2);
        // A started game already has a loaded cannon, which would itself refuse loading and hide
        // the condition under test.
        play.game->setCannonReady(false);
        const BloopDesc loader = play.game->getLoaderPiece();
        c.setup(play);
        // This is read after the setup, which may have made the cannon ready or ended the game. A
        // refused load must leave a ready cannon ready.
        const bool wasReady = play.game->isCannonReady();
        play.game->loadCannon();
        if (c.loads) {
            EXPECT_TRUE(play.game->isCannonReady()) << c.name;
            EXPECT_EQ(play.game->getCannonPiece().kind, loader.kind) << c.name;
            EXPECT_TRUE(play.game->getLoaderPiece().isEmpty()) << c.name;
        } else {
            EXPECT_EQ(play.game->isCannonReady(), wasReady && !play.game->isGameOver()) << c.name;
            // A refused load must not use up the loader's piece either.
            EXPECT_FALSE(play.game->getLoaderPiece().isEmpty()) << c.name;
        }
    }
}

TEST(GameModel, UnresolvedShotKeepsTheCannonEmpty) {
    PictureGame play({"2 . ."}, 2);
    play.game->fire();
    EXPECT_FALSE(play.game->isCannonReady());
    EXPECT_FALSE(play.game->isShotResolved());
    // The clock has not moved since the shot, so the piece is still in flight and a direct call
    // must not get round the wait.
    play.game->loadCannon();
    EXPECT_FALSE(play.game->isCannonReady());
    EXPECT_TRUE(play.game->getCannonPiece().isEmpty());
}

TEST(GameModel, GongOnlyWhenTheKindIsGoneEverywhere) {
    struct Case {
        int32_t gongPreference;
        bool kindInQueue;
        bool expectGong;
    };
    const Case cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        PictureGame play({"1 2 . ."}, 2);
        play.services->setGong(c.gongPreference == 1);
        // After a shot the loader holds what was next, the cannon nothing.
        play.game->setNextPiece(BloopDesc(2, 0));
        play.game->fire();
        // With the only 1 about to leave the board, the next piece is the one place where that
        // colour can remain. The second case switches the gong off by preference instead.
        play.game->setNextPiece(BloopDesc(c.kindInQueue ? 1 : 2, 0));
        play.board()->removePiece(0, 0);
        play.game->colourGone(1);
        EXPECT_EQ(play.sounds()->countOf(kSoundGong), c.expectGong ? 1 : 0)
            << c.gongPreference << " " << c.kindInQueue;
    }
}

TEST(GameModel, DropStreakIsKeptWhenARunEnds) {
    PictureGame play({"2 . ."}, 2);
    play.game->getStats().dropStreak = 2;
    // The record keeps the longest run: 3 replaces 2, but the later run of 1 leaves the 3 in
    // place. The running count itself goes back to 0.
    play.game->setCombo(3);
    play.game->endCombo();
    EXPECT_EQ(play.game->getStats().dropStreak, 3);
    EXPECT_EQ(play.game->getCombo(), 0);
    play.game->setCombo(1);
    play.game->endCombo();
    EXPECT_EQ(play.game->getStats().dropStreak, 3);
}

TEST(GameModel, ConstructionStartsTheQueueAndTheRecord) {
    GameRunSetup setup;
    setup.params.difficulty = 3;
    setup.params.seed = 12345;
    GameRunner runner(setup);
    Game* game = runner.game();
    EXPECT_EQ(game->getStats().diff, 3);
    EXPECT_EQ(game->getStats().mode, 0);
    EXPECT_EQ(game->getLoaderPiece().kind, game->getNextPiece().kind);
    // Fourteen columns of 64 units and half a column for the shifted rows make a width of 928; the
    // height is 17 times 64, or 1088.
    EXPECT_EQ(game->getSize(), Vector3(14.5f * 64, 17 * 64, 0));
    // Half the width, 464, puts the cannon in the middle.
    EXPECT_EQ(game->getCannonPosition(), Vector3(14.5f * 32, 15.5f * 64, 0));
    EXPECT_EQ(game->getShotBonus(), shotBonus(200));
    EXPECT_STREQ(game->getTitle().c_str(), "#12345");
}

TEST(GameModel, FirstHardDealOfGame12345) {
    GameRunSetup setup;
    setup.params.difficulty = 3;
    setup.params.seed = 12345;
    GameRunner runner(setup);
    const Board* board = runner.game()->getBoard();
    // These kinds pin the dealing sequence. One more or one fewer draw, or a different order,
    // would change the board that belongs to a game number.
    const int row0[14] = {7, 7, 3, 1, 2, 1, 2, 6, 4, 4, 5, 7, 7, 4};
    for (int32_t c = 0; c < 14; ++c) {
        EXPECT_EQ(board->cellAt(0, c)->desc.kind, row0[c]) << "column " << c;
    }
    const CellCoord skulls[] = {{2, 3}, {2, 4}, {3, 9}, {3, 10}, {5, 6}, {6, 0}};
    // The total matches the six cells listed, so there is no skull anywhere else.
    EXPECT_EQ(board->countOfKind(BloopDesc::kSkull), 6);
    for (const CellCoord& at : skulls) {
        EXPECT_EQ(board->cellAt(at.row, at.col)->desc.kind, BloopDesc::kSkull)
            << at.row << ", " << at.col;
    }
    EXPECT_EQ(board->getLowestRow(), 7);
    // The lowest row is 7, so eight rows are filled without gaps: 112 pieces, skulls included.
    EXPECT_EQ(board->getPieceCount(), 8 * 14);
    EXPECT_EQ(runner.game()->getCannonPiece().kind, 7);
    EXPECT_EQ(runner.game()->getNextPiece().kind, 1);
}
