// Nine-slice frames and the two picture controls.

#include <gtest/gtest.h>

#include <cmath>

#include "assets/ThemeSlots.h"
#include "core/Pi.h"
#include "tests/support/UiHarness.h"
#include "ui/BWImage.h"
#include "ui/BWImageFrame.h"
#include "ui/BWPanel.h"
#include "ui/BWWindow.h"
#include "ui/NineSliceFrame.h"

namespace {

// PI / 2 in radians, the turn the side strips carry when they are made from the top edge. Its sign
// tells them apart: minus on the left, plus on the right.
constexpr float kHalfTurn = PI / 2;

// Picks the first call with this flip and operation. Flip 1 is mirrored left to right, 2 top to
// bottom, 3 both ways. A miss records a failure and hands back a default DrawCall, so the test
// runs on and its later checks may fail as well.
DrawCall only(const std::vector<DrawCall>& calls, int flip, const char* op) {
    for (const DrawCall& call : calls) {
        if (call.flip == flip && call.op == op) {
            return call;
        }
    }
    ADD_FAILURE() << "no " << op << " with flip " << flip;
    return DrawCall();
}

TEST(NineSliceFrame, ACornerAndATopEdgeMakeTheWholeFrame) {
    FakeImage corner(10, 10), top(4, 10);
    NineSliceFrame frame;
    // Null for the left edge makes the frame build its sides from the top edge, so the top's
    // height of 10 also becomes the left and right inset.
    frame.set(&corner, &top, nullptr, nullptr);
    EXPECT_EQ(frame.getLeft(), 10);
    EXPECT_EQ(frame.getRight(), 10);
    EXPECT_EQ(frame.getBottom(), 10);
    UiGraphics g(800, 600);
    frame.draw(&g, Rect(100, 50, 200, 130)); // inside 80 x 60
    const std::vector<DrawCall> corners = g.of(&corner);
    ASSERT_EQ(corners.size(), 4u);
    // Mirrored corners are placed from the far edges: 200 - 10 = 190 across and 130 - 10 = 120
    // down.
    const DrawCall tr = only(corners, 1, "image");
    EXPECT_FLOAT_EQ(tr.x, 190);
    const DrawCall bl = only(corners, 2, "image");
    EXPECT_FLOAT_EQ(bl.y, 120);
    const DrawCall br = only(corners, 3, "image");
    EXPECT_FLOAT_EQ(br.x, 190);

    const std::vector<DrawCall> edges = g.of(&top);
    ASSERT_EQ(edges.size(), 4u);
    // The left strip is the top edge turned a quarter to the left, its left
    // end at the bottom; the right strip turned the other way.
    int turnedLeft = 0, turnedRight = 0;
    // The two edges without rotation pass through uncounted. A turned strip's w runs along the
    // side, so 60 is the inside height. Its x and y are the point it turns about: the left strip
    // starts at the inside's bottom, 130 - 10 = 120, and the right one at its top, 50 + 10 = 60.
    for (const DrawCall& e : edges) {
        if (std::fabs(e.rotation + kHalfTurn) < 1e-4f) {
            ++turnedLeft;
            EXPECT_FLOAT_EQ(e.x, 100);
            EXPECT_FLOAT_EQ(e.y, 120);
            EXPECT_FLOAT_EQ(e.w, 60);
        } else if (std::fabs(e.rotation - kHalfTurn) < 1e-4f) {
            ++turnedRight;
            EXPECT_FLOAT_EQ(e.x, 200);
            EXPECT_FLOAT_EQ(e.y, 60);
        }
    }
    // The checks in the loop run only for a strip that matched, so the counts prove that each
    // strip was drawn, and once.
    EXPECT_EQ(turnedLeft, 1);
    EXPECT_EQ(turnedRight, 1);
    EXPECT_FLOAT_EQ(only(edges, 2, "scaled").y, 120); // the bottom: mirrored top to bottom
    EXPECT_TRUE(g.ofOp("tiled").empty());             // no centre
}

TEST(NineSliceFrame, ALeftEdgeIsMirroredOnTheRightAndFractionsKeepTheCorners) {
    FakeImage corner(10, 10), top(4, 10), left(10, 4), centre(8, 8);
    NineSliceFrame frame;
    frame.set(&corner, &top, &left, &centre);
    UiGraphics g(800, 600);
    // The fraction tells the parts apart. The right side stands at 100.5 - 10 = 90.5 and the
    // centre is 100.5 - 20 = 80.5 wide, while the top edge is cut to a whole 80.
    frame.draw(&g, Rect(0, 0, 100.5f, 50));
    const std::vector<DrawCall> lefts = g.of(&left);
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_EQ(only(lefts, 1, "scaled").x, 90.5f);
    EXPECT_FLOAT_EQ(g.of(&top)[0].w, 80); // truncated
    EXPECT_FLOAT_EQ(only(g.of(&corner), 1, "image").x, 90.5f);
    const std::vector<DrawCall> inside = g.of(&centre);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_FLOAT_EQ(inside[0].w, 80.5f);
}

TEST(NineSliceFrame, ACornerLargerThanItsEdgesStaysInsideTheFrame) {
    // The editor's palette: a 16-unit rounded corner on 6-unit edges. Each
    // mirrored corner stands against its own outer edges, as the first one
    // does, instead of hanging 10 units past them.
    FakeImage corner(16, 16), top(16, 6);
    NineSliceFrame frame;
    frame.set(&corner, &top, nullptr, nullptr);
    UiGraphics g(800, 600);
    const Rect outer(100, 50, 234, 376);
    frame.draw(&g, outer);
    const std::vector<DrawCall> corners = g.of(&corner);
    ASSERT_EQ(corners.size(), 4u);
    // Placed by the corner's own size: 234 - 16 = 218 and 376 - 16 = 360. Placed by the 6-unit
    // inset, x would be 228 and the corner would end at 244, past the frame.
    const DrawCall tr = only(corners, 1, "image");
    EXPECT_FLOAT_EQ(tr.x, 218);
    EXPECT_FLOAT_EQ(tr.y, 50);
    const DrawCall bl = only(corners, 2, "image");
    EXPECT_FLOAT_EQ(bl.x, 100);
    EXPECT_FLOAT_EQ(bl.y, 360);
    const DrawCall br = only(corners, 3, "image");
    EXPECT_FLOAT_EQ(br.x, 218);
    EXPECT_FLOAT_EQ(br.y, 360);
    for (const DrawCall& c : corners) {
        EXPECT_GE(c.x, outer.x1);
        EXPECT_GE(c.y, outer.y1);
        EXPECT_LE(c.x + 16, outer.x2);
        EXPECT_LE(c.y + 16, outer.y2);
    }
    // The edges keep their insets: the right strip starts 6 units in.
    for (const DrawCall& e : g.of(&top)) {
        if (std::fabs(e.rotation - kHalfTurn) < 1e-4f) {
            EXPECT_FLOAT_EQ(e.x, 234);
            EXPECT_FLOAT_EQ(e.h, 6);
        }
    }
}

TEST(NineSliceFrame, AroundAndInnerAreInverses) {
    FakeImage corner(12, 12), top(4, 12), left(9, 4);
    NineSliceFrame frame;
    // The side insets come from the left image's width, 9, and the upper and lower ones from the
    // top image's height, 12. Different numbers make a mix-up of the two axes show.
    frame.set(&corner, &top, &left, nullptr);
    const Rect inner(10, 20, 110, 80);
    UiGraphics g(800, 600);
    frame.drawAround(&g, inner);
    // drawAround takes the inside and grows it by the insets: 10 - 9 = 1 and 20 - 12 = 8.
    // getInnerRect has to undo exactly that.
    EXPECT_FLOAT_EQ(g.of(&corner)[0].x, 1);
    EXPECT_FLOAT_EQ(g.of(&corner)[0].y, 8);
    const Rect back = frame.getInnerRect(Rect(10 - 9, 20 - 12, 110 + 9, 80 + 12));
    EXPECT_FLOAT_EQ(back.x1, inner.x1);
    EXPECT_FLOAT_EQ(back.y1, inner.y1);
    EXPECT_FLOAT_EQ(back.x2, inner.x2);
    EXPECT_FLOAT_EQ(back.y2, inner.y2);
    // Smaller than its insets: an empty inside, never a negative one.
    g.drawn.clear();
    // The insets need 18 by 24 units and the frame has 10 by 10, so plain subtraction would give
    // an inside of -8 by -14.
    frame.draw(&g, Rect(0, 0, 10, 10));
    for (const DrawCall& call : g.drawn) {
        EXPECT_GE(call.w, 0);
        EXPECT_GE(call.h, 0);
    }
}

TEST(ImageControls, FramesPicturesAndWindows) {
    UiApp ui;
    FakeImage corner(10, 10), top(4, 10);
    RefPtr<BWPanel> panel = RefPtr<BWPanel>::adopt(new BWPanel());
    ui.app()->addDrawHandler(panel.get());
    NineSliceFrame nine;
    nine.set(&corner, &top, nullptr, nullptr);
    RefPtr<BWImageFrame> frame =
        RefPtr<BWImageFrame>::adopt(new BWImageFrame(nine, Rect(100, 100, 200, 200)));
    panel->addControl(frame.get());
    // The frame does not answer to the pointer, so a control lying inside it can still be hit.
    EXPECT_EQ(panel->controlAt(150, 150), nullptr);

    RefPtr<BWImage> stretched =
        RefPtr<BWImage>::adopt(new BWImage(ui.theme()->getImage(kImageScrollBall)));
    stretched->setSize(128, 128);
    stretched->setPosition(Vector3(300, 300, 0));
    panel->addControl(stretched.get());
    // The picture covers 300 up to, but not including, 428, so 427 is the last unit that hits it.
    // This proves that setSize counts, not the image's own size.
    EXPECT_EQ(panel->controlAt(427, 427), stretched.get());

    RefPtr<BWWindow> window = RefPtr<BWWindow>::adopt(new BWWindow(Vector3(500, 0, 0), 10, 10));
    FakeImage picture(64, 32);
    window->setImage(&picture);
    // setImage replaces the 10 by 10 given at construction with the picture's size. The later
    // setSize(5, 5) must not shrink the drawing, which is still 64 wide below.
    EXPECT_FLOAT_EQ(window->getWidth(), 64);
    window->setSize(5, 5);
    panel->addControl(window.get());

    ui.drawFrame();
    EXPECT_EQ(ui.graphics()->of(&corner).size(), 8u); // two frames
    // The fifth corner call starts 10 units left of the rectangle's 100, so that frame is drawn
    // around the rectangle, not inside it.
    EXPECT_FLOAT_EQ(ui.graphics()->of(&corner)[4].x, 90);
    const std::vector<DrawCall> scaled = ui.graphics()->of(ui.theme()->getImage(kImageScrollBall));
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_FLOAT_EQ(scaled[0].w, 128);
    const std::vector<DrawCall> natural = ui.graphics()->of(&picture);
    ASSERT_EQ(natural.size(), 1u);
    EXPECT_FLOAT_EQ(natural[0].w, 64);
    ui.app()->removeDrawHandler(panel.get());
}

} // namespace
