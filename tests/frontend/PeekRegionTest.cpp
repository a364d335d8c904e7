// The rectangles the peeks ask to have redrawn: where the piece was and is, cut to the peek
// window, and the window the dispatcher hands each agent.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/ThemeSlots.h"
#include "core/Pi.h"
#include "frontend/PeekBloopAgent.h"
#include "frontend/PeekBloopCollection.h"
#include "frontend/PeekBloopDispatcher.h"
#include "game/TweenPath.h"
#include "tests/support/StubApplication.h"
#include "tests/support/UiHarness.h"

namespace {

// Writes down each request ("whole", or the rectangle) and keeps the update handlers it is
// given, as the loop would.
class RequestLog : public StubApplication {
public:
    void requestRedraw() override { requests.push_back("whole"); }
    void requestRegionRedraw(const Rect& r) override {
        char text[96];
        std::snprintf(text, sizeof(text), "%g %g %g %g", static_cast<double>(r.x1),
                      static_cast<double>(r.y1), static_cast<double>(r.x2),
                      static_cast<double>(r.y2));
        requests.push_back(text);
    }
    void addUpdateHandler(UpdateHandler* handler) override {
        handler->attach();
        handlers.push_back(RefPtr<UpdateHandler>(handler));
    }
    void removeUpdateHandler(UpdateHandler* handler) override { handler->detach(); }

    std::vector<std::string> requests;
    std::vector<RefPtr<UpdateHandler>> handlers;
};

const Rect kWindow(220, 50, 580, 162);

// A straight slide over 1000 ms, turning by turn radians on the way.
RefPtr<PeekBloop> slide(Vector3 from, Vector3 to, float turn = 0.0f) {
    RefPtr<TweenPath> path = RefPtr<TweenPath>::adopt(new TweenPath());
    path->addKeyFrame(from, Vector3(1, 1, 1), 0.0f, 1);
    path->addKeyFrame(to, Vector3(1, 1, 1), turn, 1);
    return RefPtr<PeekBloop>::adopt(new PeekBloop(BloopDesc(1, 0), path.get(), 1000));
}

struct Fixture {
    RequestLog app;
    RefPtr<PeekBloopCollection> collection =
        RefPtr<PeekBloopCollection>::adopt(new PeekBloopCollection());

    RefPtr<PeekBloopAgent> agent(PeekBloop* peek, bool withWindow = true) {
        collection->add(peek);
        RefPtr<PeekBloopAgent> made = RefPtr<PeekBloopAgent>::adopt(
            withWindow ? new PeekBloopAgent(peek, collection.get(), kWindow)
                       : new PeekBloopAgent(peek, collection.get()));
        app.addUpdateHandler(made.get());
        return made;
    }
};

TEST(PeekRegion, EachPassAsksForWhereThePieceWasAndIsAndTheLastForWhereItWas) {
    Fixture f;
    // Centre (100, 100) in the window is (280, 110) on the screen; the piece reaches 0.6 x 32
    // = 19.2 units each way, and 2 more for rounding.
    RefPtr<PeekBloopAgent> agent = f.agent(slide(Vector3(100, 100, 0), Vector3(200, 100, 0)).get());
    agent->update(&f.app, 0);
    agent->update(&f.app, 500);
    agent->update(&f.app, 1000);
    agent->update(&f.app, 1001);
    EXPECT_EQ(f.app.requests, (std::vector<std::string>{
                                  "258.8 88.8 301.2 131.2",
                                  "258.8 88.8 331.2 131.2", // from x 100 to 150
                                  "288.8 88.8 361.2 131.2", // from 150 to 200
                                  "318.8 88.8 361.2 131.2", // the last: taken away
                              }));
    EXPECT_EQ(f.collection->size(), 0u);
    EXPECT_FALSE(agent->isAttached());
}

TEST(PeekRegion, ATurnedPieceReachesFurther) {
    Fixture f;
    RefPtr<PeekBloop> peek = slide(Vector3(300, 100, 0), Vector3(300, 100, 0), PI / 4);
    RefPtr<PeekBloopAgent> agent = f.agent(peek.get());
    peek->update(1000);
    const Rect bounds = agent->pieceBounds();
    // Half the square's diagonal: 32 x 1.414 x 0.6 = 27.15, and the margin.
    EXPECT_NEAR(bounds.x2 - bounds.x1, 2 * (27.15f + 2), 0.02f);
    EXPECT_NEAR(bounds.y2 - bounds.y1, 2 * (27.15f + 2), 0.02f);
    EXPECT_NEAR((bounds.x1 + bounds.x2) / 2, 220 + 180, 0.001f);
}

TEST(PeekRegion, RequestsStayInsideTheWindow) {
    Fixture f;
    // Half out of the left edge, then wholly out of it.
    RefPtr<PeekBloopAgent> edge = f.agent(slide(Vector3(0, 100, 0), Vector3(0, 100, 0)).get());
    RefPtr<PeekBloopAgent> gone =
        f.agent(slide(Vector3(-200, 100, 0), Vector3(-200, 100, 0)).get());
    edge->update(&f.app, 500);
    gone->update(&f.app, 500);
    ASSERT_EQ(f.app.requests.size(), 2u);
    EXPECT_EQ(f.app.requests[0], "220 88.8 241.2 131.2");
    // Nothing of it shows; the empty rectangle sits on the window's edge.
    EXPECT_EQ(f.app.requests[1], "220 88.8 220 88.8");
}

TEST(PeekRegion, WithoutAWindowAPeekAsksForTheWholePicture) {
    Fixture f;
    RefPtr<PeekBloopAgent> agent = f.agent(slide(Vector3(0, 0, 0), Vector3(10, 0, 0)).get(), false);
    agent->update(&f.app, 500);
    agent->update(&f.app, 1001);
    EXPECT_EQ(f.app.requests, (std::vector<std::string>{"whole", "whole"}));
}

TEST(PeekRegion, TheDispatcherHandsEachAgentTheWindowOfTheThemesPicture) {
    PictureTheme theme;
    theme.setImage(kImageSilverWindow, 300, 100);
    const struct {
        Theme* theme;
        bool hasWindow;
    } cases[] = {{&theme, true}, {nullptr, false}};
    for (const auto& c : cases) {
        Fixture f;
        f.app.m_theme = c.theme;
        RefPtr<PeekBloopDispatcher> dispatcher =
            RefPtr<PeekBloopDispatcher>::adopt(new PeekBloopDispatcher(f.collection.get()));
        dispatcher->update(&f.app, 1000);
        ASSERT_EQ(f.app.handlers.size(), 1u);
        const PeekBloopAgent* agent = dynamic_cast<PeekBloopAgent*>(f.app.handlers[0].get());
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->hasWindow(), c.hasWindow);
        if (c.hasWindow) {
            EXPECT_FLOAT_EQ(agent->getWindow().x1, 220);
            EXPECT_FLOAT_EQ(agent->getWindow().y1, 50);
            EXPECT_FLOAT_EQ(agent->getWindow().x2, 520);
            EXPECT_FLOAT_EQ(agent->getWindow().y2, 150);
        }
    }
}

} // namespace
