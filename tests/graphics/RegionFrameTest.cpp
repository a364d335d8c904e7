// Region frames without a window: which window pixels a logical rectangle covers, and how the
// renderer clears, cuts and shows a region frame, or falls back to a whole one, over the
// recording driver.

#include <functional>
#include <string>
#include <vector>

#include "graphics/PixelBox.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// ---- the covered pixels ------------------------------------------------------------------------

struct CoverCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    PixelBox viewport;
    Rect logical;
    PixelBox expected;
};

class CoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoverTest, RoundsOutwardThroughTheLetterboxAndCutsToTheWindow) {
    const CoverCase& c = GetParam();
    const PixelBox box =
        PixelBox::covering(c.logical, 800, 600, c.viewport, c.windowWidth, c.windowHeight);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.width, c.expected.width);
    EXPECT_EQ(box.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, CoverTest,
    ::testing::Values(
        // One unit is one pixel; GL's y counts up from the bottom.
        CoverCase{
            "OneToOne", 800, 600, {0, 0, 800, 600}, Rect(220, 50, 580, 220), {220, 380, 360, 170}},
        CoverCase{
            "Reversed", 800, 600, {0, 0, 800, 600}, Rect(580, 220, 220, 50), {220, 380, 360, 170}},
        // Full screen on 1440 x 900: bars of 120 at the sides, 1.5 pixels per unit.
        CoverCase{"FullScreen",
                  1440,
                  900,
                  {120, 0, 1200, 900},
                  Rect(220, 50, 580, 220),
                  {450, 570, 540, 255}},
        // 933 x 700 after the bars of a 1000 x 700 window: edges fall inside pixels and are
        // taken outward (10 units = 11.66 pixels).
        CoverCase{
            "Fractional", 1000, 700, {33, 0, 933, 700}, Rect(10, 10, 20, 20), {44, 676, 13, 13}},
        // Bars above and below: the viewport's own y offset counts.
        CoverCase{"BarsAboveAndBelow",
                  800,
                  700,
                  {0, 50, 800, 600},
                  Rect(0, 0, 800, 600),
                  {0, 50, 800, 600}},
        CoverCase{"HangsOffTheTopLeft",
                  800,
                  600,
                  {0, 0, 800, 600},
                  Rect(-50, -50, 100, 100),
                  {0, 500, 100, 100}},
        // Into the side bar is still inside the window.
        CoverCase{
            "IntoTheBar", 1440, 900, {120, 0, 1200, 900}, Rect(-40, 0, 0, 600), {60, 0, 60, 900}},
        CoverCase{
            "WhollyOutside", 800, 600, {0, 0, 800, 600}, Rect(900, 0, 1000, 100), {800, 500, 0, 0}},
        CoverCase{
            "NoArea", 800, 600, {0, 0, 800, 600}, Rect(100, 100, 100, 300), {100, 300, 0, 0}}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// What a draw surely fills is rounded inward, where what it can touch is rounded outward.
TEST(PixelBox, FilledPixelsAreRoundedInward) {
    const PixelBox window(0, 0, 800, 600);
    EXPECT_EQ(PixelBox::filledBy(Rect(220, 50, 580, 220), 800, 600, window, 800, 600),
              PixelBox(220, 380, 360, 170));
    // 10 units = 11.66 pixels: the edges at 44.66 and 56.33 (x), 676.66 and 688.33 (y, up).
    EXPECT_EQ(
        PixelBox::filledBy(Rect(10, 10, 20, 20), 800, 600, PixelBox(33, 0, 933, 700), 1000, 700),
        PixelBox(45, 677, 11, 11));
    EXPECT_TRUE(
        PixelBox::filledBy(Rect(100.2f, 0, 100.9f, 600), 800, 600, window, 800, 600).isEmpty());
    EXPECT_TRUE(PixelBox::filledBy(Rect(900, 0, 1000, 100), 800, 600, window, 800, 600).isEmpty());
}

TEST(PixelBox, IntersectionKeepsWhatBothCoverAndIsEmptyWhenApart) {
    const PixelBox a(0, 0, 10, 10);
    EXPECT_EQ(a.intersect(PixelBox(5, 5, 10, 10)), PixelBox(5, 5, 5, 5));
    EXPECT_EQ(a.intersect(PixelBox(2, 3, 4, 5)), PixelBox(2, 3, 4, 5));
    EXPECT_TRUE(a.intersect(PixelBox(10, 0, 5, 5)).isEmpty());
    EXPECT_TRUE(a.intersect(PixelBox(20, 20, 5, 5)).isEmpty());
}

TEST(PixelBox, BoundingRectHoldsBothCornerToCorner) {
    const Rect r = Rect::bounding(Rect(10, 10, 20, 20), Rect(30, 40, 25, 5));
    EXPECT_FLOAT_EQ(r.x1, 10);
    EXPECT_FLOAT_EQ(r.y1, 5);
    EXPECT_FLOAT_EQ(r.x2, 30);
    EXPECT_FLOAT_EQ(r.y2, 40);
}

// ---- region frames ------------------------------------------------------------------------------

class RegionFrameTest : public GraphicsTest {
protected:
    void SetUp() override {
        m_driver.setCopySubBuffer(true);
        GraphicsTest::SetUp();
    }

    void wholeFrame() {
        m_graphics->clear();
        m_graphics->fillRect(Color(1, 0, 0, 1), Vector3(0, 0, 0), Vector3(800, 600, 0));
        m_graphics->present();
    }
    // A region frame of one full-screen quad; the calls it made, from its clear to its present.
    bool regionFrame(const Rect& rect) {
        m_driver.clearCalls();
        if (!m_graphics->clearRegion(rect)) {
            return false;
        }
        m_graphics->fillRect(Color(0, 1, 0, 1), Vector3(0, 0, 0), Vector3(800, 600, 0));
        m_graphics->present();
        return true;
    }
    std::vector<float> copied() const {
        const auto copies = m_driver.callsNamed("copySubBuffer");
        return copies.size() == 1 ? copies[0].args : std::vector<float>();
    }
};

TEST_F(RegionFrameTest, WithoutPartialPresentsTheRendererRefusesAndDoesNothing) {
    m_driver.setCopySubBuffer(false);
    wholeFrame();
    m_driver.clearCalls();
    EXPECT_FALSE(m_graphics->clearRegion(Rect(0, 0, 10, 10)));
    EXPECT_TRUE(m_driver.calls().empty());
}

TEST_F(RegionFrameTest, TheBackBufferIsTrustedOnlyAfterAFrameShownByCopy) {
    // Each step, then whether its region frame is shown whole (after the step nothing is
    // known of the back buffer) or just its box.
    struct Step {
        const char* what;
        bool wholeWindow;
    };
    const Rect rect(220, 50, 580, 220);
    const std::vector<float> whole = {0, 0, 800, 600};
    const std::vector<float> box = {220, 380, 360, 170};

    // The first frame of a window.
    EXPECT_FALSE(m_graphics->backBufferHoldsPicture());
    ASSERT_TRUE(regionFrame(rect));
    EXPECT_EQ(copied(), whole) << "first frame";
    EXPECT_EQ(m_driver.count("setScissor"), 0) << "first frame";
    EXPECT_TRUE(m_graphics->backBufferHoldsPicture());

    ASSERT_TRUE(regionFrame(rect));
    EXPECT_EQ(copied(), box) << "after a copy";
    EXPECT_EQ(m_driver.count("swapBuffers"), 0);

    wholeFrame();
    EXPECT_FALSE(m_graphics->backBufferHoldsPicture()) << "after a swap";
    ASSERT_TRUE(regionFrame(rect));
    EXPECT_EQ(copied(), whole) << "after a swap";
    ASSERT_TRUE(regionFrame(rect));
    EXPECT_EQ(copied(), box);

    m_graphics->setVideoMode(800, 600);
    ASSERT_TRUE(regionFrame(rect));
    EXPECT_EQ(copied(), whole) << "after a resize";

    m_graphics->setVideoMode(-1, -1);
    ASSERT_TRUE(regionFrame(rect));
    EXPECT_EQ(copied(), (std::vector<float>{0, 0, 1440, 900})) << "after full screen";
    ASSERT_TRUE(regionFrame(rect));
    EXPECT_EQ(copied(), (std::vector<float>{450, 570, 540, 255})) << "full screen box";
}

// A driver that cannot copy a box but draws into a framebuffer its swap keeps (sdl12-compat's
// scaling, or the driver's own where GLX has no copy): a region frame still draws only its box,
// and a swap shows the window whole. Its picture is trusted after any swap, a whole frame's too,
// and lost with a new mode.
TEST_F(RegionFrameTest, WhereASwapKeepsThePictureBoxesAreDrawnAndShownWhole) {
    m_driver.setCopySubBuffer(false);
    m_driver.setKeepsPictureAcrossSwap(true);
    const Rect rect(220, 50, 580, 220);
    const std::vector<std::vector<float>> box = {{220, 380, 360, 170}};
    const std::vector<std::vector<float>> none;
    const struct {
        const char* what;
        std::function<void()> before;
        std::vector<std::vector<float>> scissors; // of the region frame that follows
    } steps[] = {
        {"the first frame of a window", [] {}, none},
        {"after a region frame", [] {}, box},
        {"after a whole frame", [this] { wholeFrame(); }, box},
        {"after a resize", [this] { m_graphics->setVideoMode(800, 600); }, none},
        {"and then", [] {}, box},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        ASSERT_TRUE(regionFrame(rect));
        std::vector<std::vector<float>> scissors;
        for (const auto& call : m_driver.callsNamed("setScissor")) {
            scissors.push_back(call.args);
        }
        EXPECT_EQ(scissors, step.scissors);
        EXPECT_EQ(m_graphics->wasLastFrameCut(), !step.scissors.empty());
        EXPECT_EQ(m_driver.count("swapBuffers"), 1);
        EXPECT_EQ(m_driver.count("copySubBuffer"), 0);
        EXPECT_TRUE(m_graphics->backBufferHoldsPicture());
    }
}

TEST_F(RegionFrameTest, EveryDrawIsCutToTheBoxAndAClipOnlyNarrowsIt) {
    ASSERT_TRUE(regionFrame(Rect(0, 0, 800, 600)));
    m_driver.clearCalls();
    ASSERT_TRUE(m_graphics->clearRegion(Rect(100, 100, 300, 200)));
    // The box is cleared when it is drawn, not before.
    EXPECT_EQ(m_driver.count("clearBuffers"), 0);

    m_graphics->fillRect(Color(1, 0, 0, 1), Vector3(0, 0, 0), Vector3(800, 600, 0));
    // Overlaps the box's right part.
    m_graphics->setClipRect(Rect(250, 0, 400, 600));
    m_graphics->fillRect(Color(0, 1, 0, 1), Vector3(0, 0, 0.5f), Vector3(800, 600, 0));
    // Outside the box altogether.
    m_graphics->setClipRect(Rect(500, 0, 600, 600));
    m_graphics->fillRect(Color(0, 0, 1, 1), Vector3(0, 0, 0.75f), Vector3(800, 600, 0));
    m_graphics->clearClipRect();
    m_driver.clearCalls();
    m_graphics->present();
    // The clear is cut to the box and comes before anything drawn in it.
    const int scissorOn = m_driver.indexOf("enable scissor");
    ASSERT_GE(scissorOn, 0);
    EXPECT_LT(scissorOn, m_driver.indexOf("clearBuffers"));
    EXPECT_LT(m_driver.indexOf("setScissor"), m_driver.indexOf("clearBuffers"));
    EXPECT_LT(m_driver.indexOf("clearBuffers"), m_driver.indexOf("beginQuads"));
    EXPECT_LT(m_driver.indexOf("clearBuffers"), m_driver.indexOf("disable scissor"));

    std::vector<std::vector<float>> boxes;
    for (const auto& call : m_driver.callsNamed("setScissor")) {
        boxes.push_back(call.args);
    }
    // The quad clipped outside the box is not drawn at all: the scissor would leave nothing of it.
    const std::vector<std::vector<float>> expected = {
        {100, 400, 200, 100}, // the region, for the unclipped quad
        {250, 400, 50, 100},  // the clip (250..401) cut to the region (..300)
    };
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(m_driver.count("beginQuads"), 2);
    EXPECT_EQ(m_driver.indexOf("disable scissor", m_driver.indexOf("enable scissor")),
              m_driver.indexOf("disable scissor"));
    EXPECT_EQ(copied(), (std::vector<float>{100, 400, 200, 100}));
    EXPECT_EQ(m_driver.count("swapBuffers"), 0);
}

TEST_F(RegionFrameTest, OnlyQuadsThatCanReachTheBoxAreDrawn) {
    ASSERT_TRUE(regionFrame(Rect(0, 0, 800, 600)));
    m_driver.clearCalls();
    ASSERT_TRUE(m_graphics->clearRegion(Rect(100, 100, 200, 200)));
    // Tag 1 lies inside, 2 well outside, 3 ends half a unit inside the box's edge, 6 a unit
    // short of it; 4 reaches in only once turned by 45 degrees about its corner, 5 stays out
    // after the same turn.
    const auto square = [this](float tag, float x, float y, float turn) {
        m_graphics->pushMatrix();
        m_graphics->translate(Vector3(x, y, 0));
        m_graphics->rotate(turn);
        m_graphics->fillRect(Color(tag, 0, 0, 1), Vector3(0, 0, 0), Vector3(40, 40, 0));
        m_graphics->popMatrix();
    };
    square(1, 120, 120, 0);
    square(2, 400, 400, 0);
    square(3, 60.5f, 120, 0);
    square(4, 225, 120, 0.785398f);
    square(5, 290, 130, 0.785398f);
    square(6, 59, 120, 0);
    std::vector<float> kept;
    for (const DrawCommand& command : m_graphics->getQueuedCommands()) {
        kept.push_back(command.colour[0]);
    }
    EXPECT_EQ(kept, (std::vector<float>{1, 3, 4}));
    m_graphics->present();
    EXPECT_EQ(m_driver.count("quad"), 3);
}

// The board's kept picture is drawn opaque: in a box it fills whole, the clear and what lies
// under it are never seen, and are not drawn. A box reaching past its edge is drawn as before.
TEST_F(RegionFrameTest, WhatTheKeptPictureHidesInABoxIsNotDrawn) {
    ASSERT_TRUE(regionFrame(Rect(0, 0, 800, 600)));
    const int32_t picture = m_graphics->createPicture();
    const auto scene = [this, picture](bool shown) {
        m_graphics->fillRect(Color(1, 0, 0, 1), Vector3(0, 0, 0), Vector3(800, 600, 0));
        m_graphics->setClipRect(Rect(100, 100, 500, 400));
        if (shown) {
            EXPECT_TRUE(m_graphics->drawPicture(picture));
        } else {
            m_graphics->capturePicture(picture);
        }
        m_graphics->clearClipRect();
        m_graphics->fillRect(Color(3, 0, 0, 1), Vector3(0, 0, 0), Vector3(800, 600, 0));
    };
    const auto drawnTags = [this]() {
        std::vector<float> tags;
        for (const auto& call : m_driver.callsNamed("quad")) {
            tags.push_back(call.args[0]);
        }
        return tags;
    };
    ASSERT_TRUE(m_graphics->clearRegion(Rect(0, 0, 800, 600)));
    scene(false);
    m_graphics->present();

    m_driver.clearCalls();
    ASSERT_TRUE(m_graphics->clearRegion(Rect(200, 200, 260, 260)));
    scene(true);
    m_graphics->present();
    EXPECT_EQ(m_driver.count("clearBuffers"), 0);
    // The picture (white) and what lies over it.
    EXPECT_EQ(drawnTags(), (std::vector<float>{1, 3}));

    m_driver.clearCalls();
    ASSERT_TRUE(m_graphics->clearRegion(Rect(80, 200, 140, 260)));
    scene(true);
    m_graphics->present();
    EXPECT_EQ(m_driver.count("clearBuffers"), 1);
    EXPECT_EQ(drawnTags(), (std::vector<float>{1, 1, 3}));
}

TEST_F(RegionFrameTest, ARegionOutsideTheWindowDrawsAndShowsNothing) {
    ASSERT_TRUE(regionFrame(Rect(0, 0, 800, 600)));
    ASSERT_TRUE(regionFrame(Rect(900, 0, 1000, 100)));
    EXPECT_EQ(m_driver.count("quad"), 0);
    EXPECT_EQ(m_driver.count("clearBuffers"), 0);
    EXPECT_EQ(m_driver.count("copySubBuffer"), 0);
    EXPECT_EQ(m_driver.count("swapBuffers"), 0);
    // What the window shows is still what the back buffer holds.
    EXPECT_TRUE(m_graphics->backBufferHoldsPicture());
}

TEST_F(RegionFrameTest, AWholeFrameAfterARegionFrameIsUncutAndSwapped) {
    ASSERT_TRUE(regionFrame(Rect(0, 0, 800, 600)));
    ASSERT_TRUE(regionFrame(Rect(10, 10, 20, 20)));
    m_driver.clearCalls();
    wholeFrame();
    EXPECT_EQ(m_driver.count("setScissor"), 0);
    EXPECT_EQ(m_driver.count("enable scissor"), 0);
    EXPECT_EQ(m_driver.count("copySubBuffer"), 0);
    EXPECT_EQ(m_driver.count("swapBuffers"), 1);
}

} // namespace
