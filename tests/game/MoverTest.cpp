#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "game/BloopMover.h"
#include "game/BloopRemover.h"
#include "game/FallPath.h"
#include "game/VecPath.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

RefPtr<OffboardBloopDesc> straightPiece(uint32_t duration) {
    const RefPtr<VecPath> path = RefPtr<VecPath>::adopt(new VecPath);
    path->addSegment(Vector3(100, 0, 0));
    return RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(BloopDesc(2, 0), path.get(), Vector3(10, 20, 0), true, duration));
}

class CountingHandler : public UpdateHandler {
public:
    explicit CountingHandler(std::vector<uint32_t>* calls) : m_calls(calls) {}
    void update(Application*, uint32_t ms) override { m_calls->push_back(ms); }

private:
    std::vector<uint32_t>* m_calls;
};

// Adds a second handler from inside its first update.
class SpawningHandler : public UpdateHandler {
public:
    SpawningHandler(UpdateHandler* child) : m_child(child) {}
    void update(Application* app, uint32_t) override {
        if (m_child) {
            app->addUpdateHandler(m_child.get());
            m_child = nullptr;
        }
    }

private:
    RefPtr<UpdateHandler> m_child;
};

// Attaches an update handler when a button goes down.
class AttachOnClick : public InputHandler {
public:
    explicit AttachOnClick(UpdateHandler* handler) : m_handler(handler) {}
    bool mouseDown(Application* app, int, int) override {
        app->addUpdateHandler(m_handler.get());
        return true;
    }

private:
    RefPtr<UpdateHandler> m_handler;
};

} // namespace

TEST(BloopMover, MovesByElapsedTimeAndLeavesWhenDone) {
    PictureGame play({"1 . ."});
    const RefPtr<OffboardBloopDesc> piece = straightPiece(100);
    const RefPtr<BloopMover> mover =
        RefPtr<BloopMover>::adopt(new BloopMover(play.game.get(), piece.get()));
    play.app->addUpdateHandler(mover.get());
    play.app->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(10, 20, 0)); // ms 0
    play.app->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(60, 20, 0));
    EXPECT_EQ(piece->getStep(), Vector3(50, 0, 0));
    play.app->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(110, 20, 0));
    EXPECT_EQ(play.app->getUpdateHandlerCount(), 1) << "at exactly the duration it is not done";
    play.app->step(50);
    EXPECT_EQ(piece->getPosition(), Vector3(110, 20, 0)) << "a straight path stops at its end";
    EXPECT_EQ(play.app->getUpdateHandlerCount(), 0);
    EXPECT_GT(play.app->getRedrawRequests(), 0);
}

TEST(BloopMover, DurationZeroEndsAtTheFirstUpdateAfterIt) {
    PictureGame play({"1 . ."});
    const RefPtr<OffboardBloopDesc> piece = straightPiece(0);
    const RefPtr<BloopMover> mover =
        RefPtr<BloopMover>::adopt(new BloopMover(play.game.get(), piece.get()));
    play.app->addUpdateHandler(mover.get());
    play.app->step(16);
    EXPECT_EQ(piece->getPosition(), Vector3(110, 20, 0)) << "t is 1 from the start";
    EXPECT_EQ(play.app->getUpdateHandlerCount(), 1) << "ms 0 is not above the duration";
    play.app->step(16);
    EXPECT_EQ(play.app->getUpdateHandlerCount(), 0);
}

TEST(BloopRemover, TakesItsPieceOffTheGameWhenDone) {
    PictureGame play({"1 . ."});
    const RefPtr<OffboardBloopDesc> piece = straightPiece(100);
    play.game->addOffboard(piece.get());
    const RefPtr<BloopRemover> remover =
        RefPtr<BloopRemover>::adopt(new BloopRemover(play.game.get(), piece.get()));
    play.app->addUpdateHandler(remover.get());
    play.board()->addListener(remover.get());
    play.game->addMover(remover.get());
    play.run(112);
    EXPECT_EQ(play.game->getOffboardPieces().size(), 1u);
    play.run(32);
    EXPECT_TRUE(play.game->getOffboardPieces().empty());
    EXPECT_EQ(play.board()->getListenerCount(), 0);
    EXPECT_EQ(play.game->getMoverCount(), 0);
}

TEST(TestApplication, UpdatePassTiming) {
    TestApplication app;
    std::vector<uint32_t> first, second, fromInput;
    const RefPtr<CountingHandler> a = RefPtr<CountingHandler>::adopt(new CountingHandler(&first));
    app.addUpdateHandler(a.get());
    app.step(10);
    app.step(10);
    EXPECT_EQ(first, (std::vector<uint32_t>{0, 10}));

    // Added during a pass: first called in the next pass, from 0.
    const RefPtr<CountingHandler> b = RefPtr<CountingHandler>::adopt(new CountingHandler(&second));
    const RefPtr<SpawningHandler> spawner =
        RefPtr<SpawningHandler>::adopt(new SpawningHandler(b.get()));
    app.addUpdateHandler(spawner.get());
    app.step(10);
    EXPECT_TRUE(second.empty());
    app.step(10);
    EXPECT_EQ(second, (std::vector<uint32_t>{10}));

    // Removed: skipped even in a pass that still holds it.
    app.removeUpdateHandler(a.get());
    app.step(10);
    EXPECT_EQ(first.size(), 4u);

    // Attached from input: runs in the same iteration, at 0 ms.
    const RefPtr<CountingHandler> c =
        RefPtr<CountingHandler>::adopt(new CountingHandler(&fromInput));
    const RefPtr<AttachOnClick> clicker = RefPtr<AttachOnClick>::adopt(new AttachOnClick(c.get()));
    app.addInputHandler(clicker.get());
    app.queueMouseDown(1);
    app.step(10);
    EXPECT_EQ(fromInput, (std::vector<uint32_t>{0}));
    app.removeInputHandler(clicker.get());
}
