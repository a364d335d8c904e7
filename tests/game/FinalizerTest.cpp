/*
 * Checks the rowbuilder and the stone, two magic pieces whose effect comes some time after they
 * land. A test lands a piece either by calling its collision handler through land or by a real
 * shot through fireStraightUp. The handler leaves off-board pieces behind, and these change the
 * board, score and danger only as the fake clock is stepped. Most checks therefore come in pairs,
 * one right after the landing and one after play.run, which rounds its time up to whole steps of
 * 16 ms.
 */
#include "assets/ThemeSlots.h"
#include "game/CollisionHandlers.h"
#include "game/Scoring.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/BoardInvariants.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The handler reports through pointers to these fields, so they start at zero and hold just this
// landing's share.
struct Landing {
    int32_t score = 0;
    int32_t danger = 0;
};

// Lands a piece the way Game::attach does, applying the deltas afterwards.
Landing land(PictureGame& play, uint8_t kind, int32_t row, int32_t col) {
    Landing result;
    Vector3 pan(0, 0, 0);
    // The table is indexed by the piece's kind. The cell is given directly, with no flight before
    // it, so a test can land a piece where a straight shot would not reach.
    CollisionHandlerTable[kind](&result.score, &result.danger, play.services.get(), play.game.get(),
                                BloopDesc(kind, 0), row, col, &pan);
    play.game->addScore(result.score);
    play.game->addDanger(static_cast<float>(result.danger));
    return result;
}

// Fires the piece straight up and steps until it has landed.
void fireStraightUp(PictureGame& play, uint8_t kind) {
    play.game->setCannonPiece(BloopDesc(kind, 0));
    play.game->fire();
    const int32_t before = play.game->getStats().bloopsUsed;
    // The count must be exactly 1, so this helper works only for the first shot of a fresh game. A
    // failed ASSERT leaves just the helper; the calling test goes on.
    ASSERT_EQ(before, 1);
    for (int i = 0; i < 100; ++i) {
        bool flying = false;
        for (const auto& piece : play.game->getOffboardPieces()) {
            // What a landing leaves behind may also be in the off-board list, such as the five
            // flights of a rowbuilder. Only a piece that does not move with the board counts as
            // the shot still flying.
            flying = flying || !piece->isBoardRelative();
        }
        if (!flying) {
            return;
        }
        play.services->step(16);
    }
    FAIL() << "the shot never landed";
}

} // namespace

TEST(Rowbuilder, FillsTheFiveCellsAroundTheLanding) {
    struct Case {
        const char* name;
        int32_t col;
        int32_t flights;
        int32_t firstCol, lastCol;
    };
    // The range is two columns to either side of the landing, cut off at the edges of the 17
    // columns: column 4 gives 2 to 6, column 0 gives 0 to 2, and column 16 gives 14 to 16.
    const Case cases[] = {
        {"middle", 4, 5, 2, 6},
        {"column 0", 0, 3, 0, 2},
        {"last column", 16, 3, 14, 16},
    };
    for (const Case& c : cases) {
        PictureGame play({"3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3"}, 2);
        const float dangerBefore = play.game->getDanger();
        Landing result = land(play, BloopDesc::kRowbuilder, 1, c.col);
        EXPECT_EQ(result.danger, 1) << c.name;
        EXPECT_EQ(result.score, 0) << c.name;
        EXPECT_EQ(play.game->getDanger(), dangerBefore + 1.0f) << c.name;
        EXPECT_EQ(static_cast<int32_t>(play.game->getOffboardPieces().size()), c.flights) << c.name;
        EXPECT_EQ(play.board()->getPieceCount(), 17) << c.name << ": nothing placed yet";
        // 432 ms is exactly 27 steps, enough for the flights to arrive.
        play.run(432);
        for (int32_t col = 0; col < 17; ++col) {
            const bool filled = col >= c.firstCol && col <= c.lastCol;
            EXPECT_EQ(play.board()->isOccupied(1, col), filled) << c.name << " column " << col;
            if (filled) {
                EXPECT_EQ(play.board()->cellAt(1, col)->desc.kind, 3) << "the only colour";
            }
        }
        EXPECT_TRUE(play.game->getOffboardPieces().empty()) << c.name;
        EXPECT_EQ(play.sounds()->countOf(kSoundRowbuilder), 1) << c.name;
    }
}

TEST(Rowbuilder, ReplacesPiecesButNeverASpider) {
    PictureGame play({"1 1 1 1 1 1", " 2 @ . 2 2 ."}, 2);
    land(play, BloopDesc::kRowbuilder, 1, 2);
    play.run(432);
    // The colour is drawn from those on the board, 1 or 2, so the test reads it from column 0 and
    // expects the same one in the other filled columns.
    const uint8_t kind = play.board()->cellAt(1, 0)->desc.kind;
    EXPECT_TRUE(kind == 1 || kind == 2);
    EXPECT_EQ(play.board()->cellAt(1, 1)->desc.kind, BloopDesc::kSpider);
    for (const int32_t col : {0, 2, 3, 4}) {
        EXPECT_EQ(play.board()->cellAt(1, col)->desc.kind, kind) << col;
    }
    // The landing at column 2 reaches columns 0 to 4, so column 5 stays empty.
    EXPECT_FALSE(play.board()->isOccupied(1, 5));
    EXPECT_EQ(checkBoardInvariants(*play.board(), true), "");
}

TEST(Rowbuilder, FiveResolutionsLoadTheCannonOnce) {
    PictureGame play({"3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3"}, 2);
    fireStraightUp(play, BloopDesc::kRowbuilder);
    EXPECT_EQ(play.game->getOffboardPieces().size(), 5u);
    EXPECT_FALSE(play.game->isShotResolved());
    play.run(300);
    EXPECT_FALSE(play.game->isCannonReady()) << "the flights are still on their way";
    // The loader must be read before the last flight arrives, because loading moves its piece into
    // the cannon. A second load would show up as a different cannon piece.
    const BloopDesc loader = play.game->getLoaderPiece();
    play.run(200);
    EXPECT_TRUE(play.game->isShotResolved());
    EXPECT_TRUE(play.game->isCannonReady());
    EXPECT_EQ(play.game->getCannonPiece().kind, loader.kind);
    EXPECT_TRUE(play.game->getLoaderPiece().isEmpty());
    // The straight shot lands far enough from both edges for all five cells to be filled.
    EXPECT_EQ(play.board()->getPieceCount(), 17 + 5);
}

TEST(Stone, WithoutNeighboursScoresNothingAndAddsOneDanger) {
    PictureGame play({"3 3 . . . . . . . . . . . . . . 3"}, 2);
    fireStraightUp(play, BloopDesc::kStone);
    EXPECT_EQ(play.game->getDanger(), 0.0f) << "the stone adds nothing when it lands";
    EXPECT_EQ(play.sounds()->countOf(kSoundStoneRumble), 1);
    // This runs 704 ms, and the next run brings the total to 912. The stone goes off between the
    // two, and only then is the shot resolved.
    play.run(700);
    EXPECT_FALSE(play.game->isCannonReady()) << "the cannon waits for the stone";
    EXPECT_FALSE(play.game->isShotResolved());
    play.run(200);
    EXPECT_EQ(play.game->getScore(), 0);
    EXPECT_EQ(play.game->getDanger(), 1.0f);
    EXPECT_EQ(play.sounds()->countOf(kSoundStoneExplode), 1);
    EXPECT_TRUE(play.game->isCannonReady());
    // The three pieces of the picture remain; the stone itself does not become a piece on the
    // board.
    EXPECT_EQ(play.board()->getPieceCount(), 3);
}

TEST(Stone, KnocksOffTheNeighboursAndDropsWhatHungFromThem) {
    // The stone lands at (2, 2), below the only link of a cluster to the
    // ceiling; the cluster below falls with its neighbours.
    PictureGame play({". . 1 . . .", " . 2 . . . .", ". . . . . .", " . 4 5 . . .", ". . 6 . . ."},
                     2);
    // The 3 joins the 2 in row 1 to the 4 in row 3. Without it the lower cluster would hang from
    // nothing before the stone lands.
    play.board()->addPiece(2, 1, BloopDesc(3, 0));
    const float danger = play.game->getDanger();
    Landing result = land(play, BloopDesc::kStone, 2, 2);
    EXPECT_EQ(play.game->getStats().dropCount, 4); // (1,1) 2, (2,1) 3, (3,1) 4, (3,2) 5
    play.run(900);
    // Knocked: 2, 3, 4, 5. Then the 6 hangs from nothing; the 1 stays.
    EXPECT_EQ(play.board()->getPieceCount(), 1);
    EXPECT_TRUE(play.board()->isOccupied(0, 2));
    // The four knocked pieces and the 6 that falls after them are scored as one drop of five, not
    // as a drop of four and a drop of one.
    EXPECT_EQ(play.game->getScore(), dropScore(5));
    // The stone's one danger less two for each of the five pieces makes -9, and the sum is held at
    // 0.
    EXPECT_EQ(play.game->getDanger(), std::max(0.0f, danger + static_cast<float>(1 - 2 * 5)));
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(checkBoardInvariants(*play.board(), true), "");
}

TEST(Finalizers, AfterTheGameEndedTheyOnlyLeave) {
    PictureGame play({"3 3 3 3 3 3", " 1 1 . . . ."}, 2);
    land(play, BloopDesc::kStone, 2, 1);
    land(play, BloopDesc::kRowbuilder, 2, 3);
    const std::string before = std::to_string(play.board()->getPieceCount());
    // Both pieces have landed but neither has acted yet, so the loss comes while their work is
    // still pending.
    play.game->lose();
    play.run(1000);
    EXPECT_EQ(std::to_string(play.board()->getPieceCount()), before);
    EXPECT_EQ(play.sounds()->countOf(kSoundStoneExplode), 0);
    EXPECT_TRUE(play.game->getOffboardPieces().empty());
    // The skull sequence is the last to leave, after five seconds.
    play.run(4100);
    // 1008 and 4112 ms make 5120, just past the five seconds. By then everything that registered
    // with the services, the game or the board must have signed off.
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 0);
    EXPECT_EQ(play.game->getMoverCount(), 0);
    EXPECT_EQ(play.board()->getListenerCount(), 0);
}
