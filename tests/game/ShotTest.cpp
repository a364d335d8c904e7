/*
 * Follows a shot from the cannon through its traced path and its flight to what the landing does
 * to the board. The flight tests fire and then step the fake services in 16 ms frames until the
 * game calls the shot resolved. The landing tests skip the flight and hand a piece to attach(),
 * landColorBloop() or landWildcard() on a board drawn from a picture, one string for each row,
 * with '.' for a free cell. The two landing functions add to the score and danger they are given,
 * so each test starts both at 0.
 */
#include "assets/ThemeSlots.h"
#include "core/Geometry.h"
#include "game/BloopPropellant.h"
#include "game/CollisionHandlers.h"
#include "game/Scoring.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/BoardInvariants.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Steps until the fired shot has landed; returns the virtual ms it took.
uint32_t runUntilResolved(PictureGame& play) {
    uint32_t ms = 0;
    // The limit of 10000 ms ends the loop for a shot that never lands, so that the caller's checks
    // fail instead of the test hanging.
    while (!play.game->isShotResolved() && ms < 10000) {
        play.services->step(16);
        ms += 16;
    }
    return ms;
}

// Returns the first piece in the list that is not board-relative, or null. The pointer is
// borrowed: the game's list holds the reference, so it is good only while the piece is still off
// the board.
OffboardBloopDesc* flyingPiece(Game* game) {
    for (const RefPtr<OffboardBloopDesc>& piece : game->getOffboardPieces()) {
        if (!piece->isBoardRelative()) {
            return piece.get();
        }
    }
    return nullptr;
}

} // namespace

TEST(Shot, StraightUpOnAnEmptyBoard) {
    PictureGame play({}, 2);
    // Starts as true so that the check below proves the trace writes false for a path without a
    // bounce, instead of leaving the variable alone.
    bool bounced = true;
    const RefPtr<VecPath> path =
        play.game->traceAngle(play.game->getCannonPosition(), Game::kStraightUp, FLT_MAX, &bounced);
    ASSERT_EQ(path->getSegments().size(), 1u);
    EXPECT_NEAR(path->getLength(), 976.0f, 0.01f); // from y 992 to 16 below the ceiling
    EXPECT_FALSE(bounced);

    play.game->fire();
    OffboardBloopDesc* piece = flyingPiece(play.game.get());
    ASSERT_NE(piece, nullptr);
    // The way of 976 at 0.4 ms for each unit is 390.4 ms, cut to whole milliseconds.
    EXPECT_EQ(piece->getDuration(), 390u);
    // The update at 400 ms, the first past 390, lands it: in the 26th step.
    EXPECT_EQ(runUntilResolved(play), 416u);
    EXPECT_TRUE(play.board()->isOccupied(0, 8));
    EXPECT_EQ(play.board()->getPieceCount(), 1);
    EXPECT_TRUE(play.game->isCannonReady());
    EXPECT_EQ(play.game->getShotCount(), 1);
    EXPECT_EQ(play.game->getStats().bloopsUsed, 1);
    EXPECT_EQ(play.game->getDanger(), 1.0f);
}

TEST(Shot, LimitAngleBouncesWithPanOfTheWall) {
    PictureGame play({}, 2);
    play.game->aim(-10.0f);
    bool bounced = false;
    // Traced with getAim() and not with -10, so the expected path has the angle that aim() settled
    // on, the same one fire() will use.
    const RefPtr<VecPath> path = play.game->traceAngle(play.game->getCannonPosition(),
                                                       play.game->getAim(), FLT_MAX, &bounced);
    ASSERT_TRUE(bounced);
    // Each bounce begins a new segment, so a path of n segments has n - 1 bounces. At least two
    // are needed, because the pans of both walls are read below.
    const int32_t bounces = static_cast<int32_t>(path->getSegments().size()) - 1;
    ASSERT_GE(bounces, 2);

    play.game->fire();
    runUntilResolved(play);
    EXPECT_EQ(play.game->getStats().bounceCount, bounces);
    const auto& played = play.sounds()->getPlayed();
    std::vector<float> pans;
    for (const auto& sound : played) {
        if (sound.slot == kSoundBounce) {
            pans.push_back(sound.pan);
        }
    }
    ASSERT_EQ(static_cast<int32_t>(pans.size()), bounces);
    EXPECT_EQ(pans[0], -1.0f); // aimed left: the left wall first
    EXPECT_EQ(pans[1], 1.0f);
}

TEST(Shot, LandingBacksOffAnOccupiedCell) {
    // The pieces fill (0, 8) and (1, 8), the last two cells on the way up. The landing has to go
    // back along the path to (2, 8), the first free one.
    PictureGame play({". . . . . . . . 3", " . . . . . . . . 3"}, 2);
    // A flight straight up to the ceiling line, as if the board had changed
    // under it: both cells along its end are taken now.
    const RefPtr<VecPath> path = RefPtr<VecPath>::adopt(new VecPath);
    path->addSegment(Vector3(0, -976, 0));
    const Vector3 start(560, 992, 0);
    const RefPtr<OffboardBloopDesc> piece = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(BloopDesc(5, 0), path.get(), start, false, 390));
    // No update runs in this test, so the piece is put at the end of its path by hand, where a
    // finished flight would have left it.
    piece->setPosition(start + path->position(1.0f));
    // attach() must also take the piece off this list, which the check for an empty list shows.
    play.game->addOffboard(piece.get());
    play.game->attach(piece.get());
    EXPECT_EQ(play.board()->cellAt(2, 8)->desc.kind, 5);
    EXPECT_TRUE(play.game->getOffboardPieces().empty());

    // A path of length 0 takes the cell at its start.
    PictureGame still({"3 . ."}, 2);
    const RefPtr<VecPath> empty = RefPtr<VecPath>::adopt(new VecPath);
    const RefPtr<OffboardBloopDesc> stuck = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(BloopDesc(5, 0), empty.get(), Vector3(10, 10, 0), false, 0));
    still.game->attach(stuck.get());
    EXPECT_EQ(still.board()->cellAt(0, 0)->desc.kind, 5);
}

TEST(Shot, InsertedRowRetracesAndKeepsTheTimeLeft) {
    PictureGame play({". . . . . . . . 3"}, 2);
    play.game->fire();
    OffboardBloopDesc* piece = flyingPiece(play.game.get());
    ASSERT_NE(piece, nullptr);
    const uint32_t duration = piece->getDuration();
    // 992 - 64 - 17 leaves 911 units, and 911 * 0.4 = 364.4 is cut to 364 ms.
    EXPECT_EQ(duration, static_cast<uint32_t>((992.0f - 64.0f - 17.0f) * 0.4f));
    // Ten steps make 160 ms, less than half of the 364, so the row arrives while the piece is well
    // in the air.
    for (int i = 0; i < 10; ++i) {
        play.services->step(16);
    }
    const Vector3 here = piece->getPosition();
    play.board()->insertTopRow();
    // The new path begins where the piece is now, but the duration stays that of the whole first
    // flight. The way ahead has become shorter, yet the moment of landing does not move.
    EXPECT_EQ(piece->getStart(), here);
    EXPECT_EQ(piece->getDuration(), duration);
    uint32_t ms = 160;
    while (!play.game->isShotResolved()) {
        play.services->step(16);
        ms += 16;
    }
    // Landed in the first update past the first duration, in the step after
    // the one that started at that time.
    EXPECT_EQ(ms, (duration / 16 + 1) * 16 + 16);
    // The inserted row pushed the 3 from row 0 to row 1, so the shot comes to rest below it in row
    // 2 and not in row 1.
    EXPECT_TRUE(play.board()->isOccupied(2, 8));
    // The new top row is the inserter's to fill, so nothing hangs yet.
    EXPECT_EQ(checkBoardInvariants(*play.board(), false), "");
}

TEST(Shot, CeilingPressDoesNotMoveAFallingPiece) {
    PictureGame play({"1 1 . .", " 2 . . ."}, 2);
    int32_t score = 0, danger = 0;
    Vector3 pan(0, 0, 0);
    // The 1 at (0, 2) completes three in row 0, and the 2 below them loses its hold. All of them
    // are then animating off the board.
    landColorBloop(&score, &danger, play.services.get(), play.game.get(), BloopDesc(1, 0), 0, 2,
                   &pan);
    ASSERT_FALSE(play.game->getOffboardPieces().empty());
    std::vector<Vector3> starts;
    for (const auto& piece : play.game->getOffboardPieces()) {
        starts.push_back(piece->getStart());
    }
    play.board()->dropCeiling();
    // No step runs between here and the landing, so the list keeps its order and starts[i] still
    // belongs to piece i.
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(play.game->getOffboardPieces()[i]->getStart(), starts[i]);
    }
    play.board()->insertTopRow();
    for (size_t i = 0; i < starts.size(); ++i) {
        // Unlike the ceiling press, an inserted row does carry the pieces along, by the 64 units
        // of one row.
        EXPECT_EQ(play.game->getOffboardPieces()[i]->getStart().y, starts[i].y + 64.0f);
    }
}

TEST(Shot, JoinClearsAndDropsWhatHangsFromIt) {
    // The 1s are completed at (0, 3); the 4s and the 6 hang only from them.
    PictureGame play({"2 1 1 . . .", " . 4 4 . . .", ". . 6 . . ."}, 2);
    int32_t score = 0, danger = 0;
    Vector3 pan(0, 0, 0);
    landColorBloop(&score, &danger, play.services.get(), play.game.get(), BloopDesc(1, 0), 0, 3,
                   &pan);
    // The 4s and the 6 touch each other but count as two drops, one for each kind: dropScore(2) +
    // dropScore(1), not dropScore(3). The drop count of 2 below agrees. The 10 is for the three
    // 1s.
    EXPECT_EQ(score, 10 + dropScore(2) + dropScore(1));
    EXPECT_EQ(danger, 1 + dropDanger(2) + dropDanger(1));
    // The piece that stays is the 2 at (0, 0), which hangs from the ceiling itself.
    EXPECT_EQ(play.board()->getPieceCount(), 1);
    EXPECT_EQ(play.game->getStats().dropCount, 2);
    EXPECT_EQ(play.game->getCombo(), 1);
    EXPECT_EQ(play.sounds()->countOf(kSoundTransport), 1);
    EXPECT_EQ(play.sounds()->countOf(kSoundFanfareFull), 1);
    // Three cleared and three dropped pieces are animating off the board.
    EXPECT_EQ(play.game->getOffboardPieces().size(), 6u);
    // Long enough for all six animations to end. Each must leave the list and also take its update
    // handler along, or it would be called on for the rest of the game.
    play.run(800);
    EXPECT_TRUE(play.game->getOffboardPieces().empty());
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 0);
}

TEST(Shot, StickStartlesTheNeighboursWithSixDraws) {
    PictureGame play({"2 3 . .", " 4 . . ."}, 2);
    // A copy, not a reference: the landing draws from the game's own generator, and the copy stays
    // at the state before it.
    const MersenneTwister before = *play.game->getCosmeticRandom();
    int32_t score = 0, danger = 0;
    Vector3 pan(0.25f, 0, 0);
    landColorBloop(&score, &danger, play.services.get(), play.game.get(), BloopDesc(1, 0), 1, 1,
                   &pan);
    MersenneTwister replay = before;
    // Six draws are made for the six cells around (1, 1), although just (0, 1) and (1, 0) hold a
    // piece. The number of draws therefore does not depend on how full the surroundings are.
    for (int i = 0; i < 6; ++i) {
        replay.next();
    }
    EXPECT_EQ(play.game->getCosmeticRandom()->getIndex(), replay.getIndex());
    EXPECT_EQ(score, 0);
    EXPECT_EQ(danger, 1);
    for (const CellCoord at : {CellCoord(0, 1), CellCoord(0, 2), CellCoord(1, 0)}) {
        const BoardCell* cell = play.board()->cellAt(at.row, at.col);
        // (0, 2) is free in the picture and has no frame to check.
        if (cell->isOccupied()) {
            EXPECT_TRUE(cell->desc.frame == 2 || cell->desc.frame == 3);
        }
    }
    EXPECT_EQ(play.board()->cellAt(0, 0)->desc.frame, 0u) << "not a neighbour";
    ASSERT_EQ(play.sounds()->getPlayed().size(), 1u);
    EXPECT_EQ(play.sounds()->getPlayed()[0].slot, kSoundStick);
    EXPECT_EQ(play.sounds()->getPlayed()[0].pan, 0.25f);
}

TEST(Shot, WildcardCases) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int32_t row, col;
        int32_t piecesLeft;
        int32_t scoreDelta;
        int32_t dangerDelta;
        bool falls;
    };
    // Where something clears, the wildcard makes up the third of a kind: S S and it, or 5, it and
    // 5. The two lone 5s are scored as two groups of one. In the last case the danger is the
    // shot's own step less 2 for dropping the 6, so -1.
    const Case cases[] = {
        {"a skull pair beside a single colour: the skulls only",
         {"1 S S . ."},
         0,
         3,
         1,
         transportScore(2),
         1,
         false},
        {"two separate single 5s: both", {"5 . 5 . ."}, 0, 1, 0, 2 * transportScore(1), 1, false},
        {"nothing to complete: it falls", {"1 . 2 . ."}, 0, 1, 2, 0, 1, true},
        {"what hung from a cleared group drops",
         {"5 5 . . .", " . 6 . . ."},
         0,
         2,
         0,
         transportScore(2) + dropScore(1),
         1 - 2,
         false},
    };
    for (const Case& c : cases) {
        PictureGame play(c.picture, 2);
        int32_t score = 0, danger = 0;
        Vector3 pan(0, 0, 0);
        landWildcard(&score, &danger, play.services.get(), play.game.get(),
                     BloopDesc(BloopDesc::kWildcard, 0), c.row, c.col, &pan);
        EXPECT_EQ(play.board()->getPieceCount(), c.piecesLeft) << c.name;
        EXPECT_EQ(score, c.scoreDelta) << c.name;
        EXPECT_EQ(danger, c.dangerDelta) << c.name;
        // Whether it clears a group or falls, the wildcard leaves its cell free, so nothing can
        // later hang from it.
        EXPECT_FALSE(play.board()->isOccupied(c.row, c.col)) << c.name << ": never placed";
        bool sawFall = false;
        for (const auto& piece : play.game->getOffboardPieces()) {
            if (piece->getDesc().kind == BloopDesc::kWildcard) {
                // The path tells how the wildcard leaves: one whose width is still at full scale
                // halfway counts as falling.
                sawFall = piece->getPath()->scale(0.5f).x == 1.0f;
            }
        }
        EXPECT_EQ(sawFall, c.falls) << c.name;
        EXPECT_EQ(checkBoardInvariants(*play.board(), true), "") << c.name;
    }
}

TEST(Shot, VerticalTracesAlwaysEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Vector3 start;
        Vector3 direction;
    };
    const Case cases[] = {
        {"empty board", {}, Vector3(560, 992), Vector3(0, -1)},
        {"piece straight above", {". . . . . . . . 3"}, Vector3(560, 992), Vector3(0, -1)},
        {"starting within reach of a piece",
         {". . . . . . . . 3"},
         Vector3(560, 70),
         Vector3(0, -1)},
        {"on the left wall", {}, Vector3(32, 500), Vector3(0, -1)},
        {"inside a piece", {". . . . . . . . 3"}, Vector3(560, 30), Vector3(0, -1)},
        {"zero step", {"3 . ."}, Vector3(560, 500), Vector3(0, 0)},
        {"exactly horizontal", {}, Vector3(560, 500), Vector3(-1, 0)},
    };
    for (const Case& c : cases) {
        PictureGame play(c.picture, 2);
        // With FLT_MAX the length sets no limit, so the trace has to end by its own rules. That
        // matters for a zero step, which never moves, and for a horizontal one, which never comes
        // nearer to the ceiling.
        const RefPtr<VecPath> path = play.game->tracePath(c.start, c.direction, FLT_MAX, nullptr);
        EXPECT_LE(path->getSegments().size(), 1024u) << c.name;
        for (const VecPath::Segment& segment : path->getSegments()) {
            // A direction with a zero component invites a division by zero, and an infinite or NaN
            // length would spread into every position taken from the path.
            EXPECT_TRUE(std::isfinite(segment.length)) << c.name;
            EXPECT_GE(segment.length, 0.0f) << c.name;
        }
        EXPECT_TRUE(std::isfinite(path->getLength())) << c.name;
    }
}

TEST(Shot, VerticalShotIntoAnOccupiedTargetStillLands) {
    // A row arrives while a shot rises exactly vertically: the cell the trace
    // aimed at is taken, and the landing must still end.
    PictureGame play({". . . . . . . . 3"}, 2);
    const RefPtr<VecPath> path =
        play.game->tracePath(Vector3(560, 992), Vector3(0, -1), FLT_MAX, nullptr);
    const RefPtr<OffboardBloopDesc> piece = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(BloopDesc(4, 0), path.get(), Vector3(560, 992), false, 400));
    piece->setPosition(Vector3(560, 992) + path->position(1.0f));
    // Placed after the trace and before the landing: when the path was made, (1, 8) below the 3
    // was still free.
    play.board()->addPiece(1, 8, BloopDesc(2, 0));
    play.game->attach(piece.get());
    // Exactly one 4 shows that the piece was neither lost nor put down twice. The invariants then
    // show that it did not end up hanging in the air.
    EXPECT_EQ(play.board()->countOfKind(4), 1);
    EXPECT_EQ(checkBoardInvariants(*play.board(), true), "");
}
