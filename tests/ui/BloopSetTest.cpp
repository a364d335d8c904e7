// Piece-set sheets cut into a grid of kinds and frames.

#include <gtest/gtest.h>

#include "assets/BloopSet.h"
#include "tests/support/UiHarness.h"

namespace {

// Checks how a sheet picture becomes a grid of square cells and how one cell is drawn. The
// constructor is told the number of columns; the rows follow from the height, so 512 / 8 gives
// cells of 64, 500 / 64 is cut to 7 rows, and a sheet only 32 high still has one.
TEST(SingleImageBloopSet, RowsComeFromTheSheetsShape) {
    const struct {
        int w, h, rows;
    } sheets[] = {{512, 1024, 16}, {512, 500, 7}, {512, 512, 8}, {512, 32, 1}};
    for (const auto& s : sheets) {
        FakeImage sheet(s.w, s.h);
        RefPtr<SingleImageBloopSet> set =
            RefPtr<SingleImageBloopSet>::adopt(new SingleImageBloopSet(&sheet, 8));
        EXPECT_EQ(set->getRows(), s.rows) << s.w << " x " << s.h;
    }
}

TEST(SingleImageBloopSet, DrawsTheCellOfKindAndFrameAt64Units) {
    UiGraphics graphics(800, 600);
    FakeImage sheet(512, 1024);
    RefPtr<SingleImageBloopSet> set =
        RefPtr<SingleImageBloopSet>::adopt(new SingleImageBloopSet(&sheet, 8));
    set->draw(&graphics, Vector3(32, 32, 0), 0, 0, 1.0f);
    EXPECT_TRUE(graphics.drawn.empty());

    // Kind 0 drew nothing, so kind 3 is column 2, and frame 17 wraps over 16 rows to row 1.
    set->draw(&graphics, Vector3(32, 32, 0), 3, 17, 0.5f);
    ASSERT_EQ(graphics.drawn.size(), 1u);
    const DrawCall& call = graphics.drawn[0];
    EXPECT_FLOAT_EQ(call.source.x1, 2.0f / 8);
    EXPECT_FLOAT_EQ(call.source.x2, 3.0f / 8);
    EXPECT_FLOAT_EQ(call.source.y1, 1.0f / 16);
    EXPECT_FLOAT_EQ(call.source.y2, 2.0f / 16);
    EXPECT_FLOAT_EQ(call.w, 64);
    EXPECT_FLOAT_EQ(call.x, -32);
    EXPECT_EQ(call.flip, 0);
    EXPECT_EQ(call.colour, Color(1, 1, 1, 0.5f));
}

} // namespace
