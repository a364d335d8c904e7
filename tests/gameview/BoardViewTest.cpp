// The board view's fitting, its slots and the order of clip, layers and frame.

#include "gameview/BoardView.h"
#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "gameview/AppGameServices.h"
#include "gameview/SolidBackgroundLayer.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Checks how a board is scaled and centred beside a panel 150 wide, which layer slots count as
// visible, and in what order a draw clips, paints layers and adds the frame. The fitting tests
// compare the view's metrics with recomputed formulas and with fixed figures. The drawing tests
// use a graphics object that records its calls, so order and sizes are checked without looking at
// pixels.
struct FitCase {
    int columns;
    int rows;
    float scale;
    float frameX;
    float frameY;
    // Zero means the case gives no fixed frame figures, and only the formulas are checked.
    float frameWidth;
    float frameHeight;
};

class BoardViewTest : public ::testing::Test {
protected:
    TestApplication app;
    ArgGraphics graphics;
};

TEST_F(BoardViewTest, FitsBoardsIntoTheAreaLeftOfThePanel) {
    const FitCase cases[] = {
        {17, 14, 594.0f / 1088.0f, 16.26f, 0.0f, 617.47f, 600.0f},
        {8, 10, 594.0f / 832.0f, 127.81f, 0.0f, 394.39f, 600.0f},
        // Width-bound boards: the frame is centred vertically instead.
        {20, 20, 594.0f / 1472.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {5, 10, 594.0f / 832.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        AppGameServices clock(&app);
        Board board(&clock, c.rows, c.columns);
        BoardView view(&graphics, &board, 150);
        const BoardMetrics& m = view.getMetrics();
        // A cell is 64 units; the width has half a column extra and the height three rows. 17
        // columns by 14 rows give 17.5 * 64 = 1120 by 17 * 64 = 1088.
        const float w = (static_cast<float>(c.columns) + 0.5f) * 64.0f;
        const float h = (static_cast<float>(c.rows) + 3.0f) * 64.0f;
        EXPECT_FLOAT_EQ(m.boardWidth, w);
        EXPECT_FLOAT_EQ(m.boardHeight, h);
        EXPECT_FLOAT_EQ(m.deadzoneCorner.y, static_cast<float>(c.rows) * 64.0f);
        EXPECT_FLOAT_EQ(m.areaWidth, 650.0f);
        EXPECT_FLOAT_EQ(m.areaHeight, 600.0f);
        // The 650 x 600 area loses 3 on each side to the frame, and the smaller ratio wins so that
        // both sides fit. For 1120 x 1088 that is min(0.575, 0.546) = 0.546.
        const float expectedScale = std::min(644.0f / w, 594.0f / h);
        EXPECT_FLOAT_EQ(m.scale, expectedScale);
        EXPECT_NEAR(m.scale, c.scale, 1e-6f);
        EXPECT_FLOAT_EQ(m.frameWidth, w * m.scale + 6.0f);
        EXPECT_FLOAT_EQ(m.frameHeight, h * m.scale + 6.0f);
        // The frame is centred on the middle of the area, (325, 300), so the panel's width does
        // not count.
        EXPECT_FLOAT_EQ(m.framePosition.x, 325.0f - m.frameWidth / 2.0f);
        EXPECT_FLOAT_EQ(m.framePosition.y, 300.0f - m.frameHeight / 2.0f);
        if (c.frameWidth > 0.0f) {
            EXPECT_NEAR(m.frameWidth, c.frameWidth, 0.01f);
            EXPECT_NEAR(m.frameHeight, c.frameHeight, 0.01f);
            EXPECT_NEAR(m.framePosition.x, c.frameX, 0.01f);
            EXPECT_NEAR(m.framePosition.y, c.frameY, 0.01f);
        }
        EXPECT_FLOAT_EQ(view.getOrigin().x, m.framePosition.x + 3.0f);
        EXPECT_FLOAT_EQ(view.getOrigin().y, m.framePosition.y + 3.0f);
    }
}

TEST_F(BoardViewTest, SlotsGrowAndAreVisibleOnlyWithALayer) {
    BoardView view(&graphics, 150);
    const RefPtr<SolidBackgroundLayer> layer =
        RefPtr<SolidBackgroundLayer>::adopt(new SolidBackgroundLayer(Color(0, 0, 0, 1)));
    // Setting a slot past the end grows the list to reach it, leaving slots 0 to 8 empty.
    view.setLayer(9, layer.get());
    ASSERT_EQ(view.getSlotCount(), 10u);
    for (uint32_t slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(view.isLayerVisible(slot), slot == 9) << slot;
    }
    // An empty slot cannot be made visible.
    view.setLayerVisible(3, true);
    EXPECT_FALSE(view.isLayerVisible(3));
    // Unlike setLayer, this must not grow the list: a slot out of range is ignored.
    view.setLayerVisible(42, true);
    EXPECT_EQ(view.getSlotCount(), 10u);
    // Hiding keeps the layer in its slot, so it can be shown again without being set anew.
    view.setLayerVisible(9, false);
    EXPECT_FALSE(view.isLayerVisible(9));
    view.setLayerVisible(9, true);
    EXPECT_TRUE(view.isLayerVisible(9));
    view.setLayer(9, nullptr);
    EXPECT_FALSE(view.isLayerVisible(9));
    // Back to the test's own reference, so the view has let go of the layer it held.
    EXPECT_EQ(layer->getRefCount(), 1);
}

TEST_F(BoardViewTest, ClipsTheLayersButNotTheFrame) {
    PictureTheme* theme = new PictureTheme;
    Image* edge = theme->setImage(kImageFrameEdge, 64, 6);
    Image* corner = theme->setImage(kImageFrameCorner, 16, 16);
    app.setTheme(theme);
    // Gives up the test's reference once the application has the theme. The image pointers are
    // still needed below to pick out the frame's draws.
    theme->release();

    AppGameServices clock(&app);

    Board board(&clock, 14, 17);
    BoardView view(&graphics, &board, 150);
    const RefPtr<SolidBackgroundLayer> veil =
        RefPtr<SolidBackgroundLayer>::adopt(new SolidBackgroundLayer(Color(0, 0, 0, 0.5f)));
    view.setLayer(2, veil.get());
    view.draw(&app, &graphics);

    const std::vector<std::string>& calls = graphics.calls();
    // Gives the first position of a call, or the list's length if it is missing. A missing clip or
    // clearClip therefore fails one of the comparisons below, since no draw has so high an index.
    const auto at = [&](const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) - calls.begin();
    };
    const DrawCall fill = graphics.drawsNamed("fillRect").at(0);
    const DrawCall firstCorner = graphics.drawsOf(corner).at(0);
    EXPECT_LT(at("clip"), static_cast<long>(fill.index));
    EXPECT_LT(static_cast<long>(fill.index), at("clearClip"));
    EXPECT_LT(at("clearClip"), static_cast<long>(firstCorner.index));

    const BoardMetrics& m = view.getMetrics();
    EXPECT_FLOAT_EQ(graphics.lastClip().x1, m.boardOrigin.x);
    EXPECT_FLOAT_EQ(graphics.lastClip().y1, m.boardOrigin.y);
    // The clip takes its far corner, not a size: the origin plus the scaled 1120 x 1088 board.
    EXPECT_FLOAT_EQ(graphics.lastClip().x2, m.boardOrigin.x + 1120.0f * m.scale);
    EXPECT_FLOAT_EQ(graphics.lastClip().y2, m.boardOrigin.y + 1088.0f * m.scale);

    // Four corners with flips 0 to 3 and four edges stretched between them.
    const std::vector<DrawCall> corners = graphics.drawsOf(corner);
    ASSERT_EQ(corners.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[static_cast<size_t>(i)].flip, i);
    }
    const std::vector<DrawCall> edges = graphics.drawsOf(edge);
    ASSERT_EQ(edges.size(), 4u);
    // The two 16 wide corners take 32 from each side, so the 600 high frame leaves 568 for an
    // upright edge. Its length is still in size.x, with the thickness of 6 in size.y.
    EXPECT_FLOAT_EQ(edges[0].size.x, m.frameWidth - 32.0f);
    EXPECT_FLOAT_EQ(edges[1].size.x, m.frameHeight - 32.0f);
    EXPECT_FLOAT_EQ(edges[0].size.y, 6.0f);
}

TEST_F(BoardViewTest, DrawsNothingWithoutABoard) {
    BoardView view(&graphics, 150);
    const RefPtr<SolidBackgroundLayer> veil =
        RefPtr<SolidBackgroundLayer>::adopt(new SolidBackgroundLayer(Color(0, 0, 0, 0.5f)));
    // A layer is set so that the empty call list is due to the absent board and not to a lack of
    // things to draw.
    view.setLayer(0, veil.get());
    EXPECT_FALSE(view.draw(&app, &graphics));
    EXPECT_TRUE(graphics.calls().empty());
}

} // namespace
