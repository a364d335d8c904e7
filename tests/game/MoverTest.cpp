/*
 * Exercises the two update handlers that move an offboard piece along its path, on a fake clock
 * advanced by hand. Every piece comes from straightPiece, so its position can be read straight off
 * the elapsed time. A handler counts time from its first update, not from its registration, and
 * drops out of the services once that time is above the duration.
 */
#include "game/BloopMover.h"
#include "game/BloopRemover.h"
#include "game/FallPath.h"
#include "game/VecPath.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/UpdatePassChecks.h"

#include <gtest/gtest.h>

namespace {

// The path holds offsets from the start (10, 20, 0), so the piece ends at x = 10 + 100 = 110.
RefPtr<OffboardBloopDesc> straightPiece(uint32_t duration) {
    const RefPtr<VecPath> path = RefPtr<VecPath>::adopt(new VecPath);
    path->addSegment(Vector3(100, 0, 0));
    return RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(BloopDesc(2, 0), path.get(), Vector3(10, 20, 0), true, duration));
}

} // namespace

TEST(BloopMover, MovesByElapsedTimeAndLeavesWhenDone) {
    PictureGame play({"1 . ."});
    const RefPtr<OffboardBloopDesc> piece = straightPiece(100);
    const RefPtr<BloopMover> mover =
        RefPtr<BloopMover>::adopt(new BloopMover(play.game.get(), piece.get()));
    play.services->addUpdateHandler(mover.get());
    play.services->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(10, 20, 0)); // ms 0
    // Half of the 100 ms covers half of the 100 units: 10 + 50 = 60. getStep is the move since the
    // previous update, 60 - 10 = 50.
    play.services->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(60, 20, 0));
    EXPECT_EQ(piece->getStep(), Vector3(50, 0, 0));
    play.services->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(110, 20, 0));
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 1)
        << "at exactly the duration it is not done";
    play.services->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(110, 20, 0)) << "a straight path stops at its end";
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 0);
    EXPECT_GT(play.services->getRedrawRequests(), 0);
}

TEST(BloopMover, DurationZeroEndsAtTheFirstUpdateAfterIt) {
    PictureGame play({"1 . ."});
    const RefPtr<OffboardBloopDesc> piece = straightPiece(0);
    const RefPtr<BloopMover> mover =
        RefPtr<BloopMover>::adopt(new BloopMover(play.game.get(), piece.get()));
    play.services->addUpdateHandler(mover.get());
    play.services->step(16);
    EXPECT_EQ(piece->getPosition(), Vector3(110, 20, 0)) << "t is 1 from the start";
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 1) << "ms 0 is not above the duration";
    play.services->step(16);
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 0);
}

TEST(BloopRemover, TakesItsPieceOffTheGameWhenDone) {
    PictureGame play({"1 . ."});
    const RefPtr<OffboardBloopDesc> piece = straightPiece(100);
    play.game->addOffboard(piece.get());
    const RefPtr<BloopRemover> remover =
        RefPtr<BloopRemover>::adopt(new BloopRemover(play.game.get(), piece.get()));
    // The remover is hooked up in three places by hand, and finishing must undo all three as well
    // as drop the piece.
    play.services->addUpdateHandler(remover.get());
    play.board()->addListener(remover.get());
    play.game->addMover(remover.get());
    // 112 ms of running is not yet past the duration of 100, because the first update only starts
    // the clock.
    play.run(112);
    EXPECT_EQ(play.game->getOffboardPieces().size(), 1u);
    play.run(32);
    EXPECT_TRUE(play.game->getOffboardPieces().empty());
    EXPECT_EQ(play.board()->getListenerCount(), 0);
    EXPECT_EQ(play.game->getMoverCount(), 0);
}

TEST(FakeGameServices, UpdatePassTimingIsTheApplications) {
    FakeGameServices services;
    expectUpdatePassTiming(services);
}
