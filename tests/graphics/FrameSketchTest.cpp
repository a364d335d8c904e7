// What a frame redrawn for a change repaints: the short list of boxes a pass keeps (joined when
// they meet and the joined box wastes little, joined cheapest first past its capacity), and the
// boxes a sketched frame finds for the parts that move on the game screen -- a turned cannon, the
// aiming line up to a wall and back, a shot crossing its bounce -- which must hold every pixel
// the part can touch and hug it, not the box around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Pi.h"
#include "graphics/FrameSketch.h"
#include "graphics/RegionList.h"

namespace {

bool holds(const Rect& box, float x, float y) {
    const float slack = 0.01f;
    return x >= box.x1 - slack && x <= box.x2 + slack && y >= box.y1 - slack && y <= box.y2 + slack;
}

// ---- The list of boxes ----

struct ListCase {
    const char* name;
    std::vector<Rect> added;
    // The boxes afterwards, in any order.
    std::vector<Rect> expected;
};

class RegionListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(RegionListTest, EveryRectangleLiesInABoxAndBoxesJoinOnlyWhenItIsCheap) {
    const ListCase& c = GetParam();
    RegionList list;
    for (const Rect& rect : c.added) {
        list.add(rect);
    }
    for (const Rect& rect : c.added) {
        const Rect straight = Rect::bounding(rect, rect);
        EXPECT_GE(list.find(straight), 0) << straight.x1 << "," << straight.y1;
    }
    ASSERT_EQ(list.size(), static_cast<int>(c.expected.size()));
    for (const Rect& box : c.expected) {
        bool found = false;
        for (int i = 0; i < list.size(); ++i) {
            found = found || (list[i].x1 == box.x1 && list[i].y1 == box.y1 &&
                              list[i].x2 == box.x2 && list[i].y2 == box.y2);
        }
        EXPECT_TRUE(found) << box.x1 << "," << box.y1 << " - " << box.x2 << "," << box.y2;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RegionListTest,
    ::testing::Values(
        ListCase{"Nothing", {}, {}},
        ListCase{"ReversedTakenCornerToCorner", {Rect(50, 40, 10, 20)}, {Rect(10, 20, 50, 40)}},
        ListCase{"HeldBoxAddsNothing",
                 {Rect(0, 0, 100, 100), Rect(10, 10, 20, 20)},
                 {Rect(0, 0, 100, 100)}},
        // The faces of a row of cells: each touches the next.
        ListCase{"TouchingCellsInARowJoin",
                 {Rect(0, 0, 32, 32), Rect(32, 0, 64, 32), Rect(64, 0, 96, 32)},
                 {Rect(0, 0, 96, 32)}},
        // The aiming line's end beside the cannon's wide box: joined, the box would hold
        // much that neither needs.
        ListCase{"ThinLineBesideAWideBoxStaysApart",
                 {Rect(0, 300, 200, 400), Rect(195, 0, 205, 310)},
                 {Rect(0, 300, 200, 400), Rect(195, 0, 205, 310)}},
        ListCase{"FarApartStayApart",
                 {Rect(0, 0, 10, 10), Rect(700, 500, 720, 520)},
                 {Rect(0, 0, 10, 10), Rect(700, 500, 720, 520)}},
        // A join that makes a box meet a third joins that too.
        ListCase{"JoinsChain",
                 {Rect(0, 0, 40, 40), Rect(80, 0, 120, 40), Rect(38, 0, 82, 40)},
                 {Rect(0, 0, 120, 40)}},
        // Thirteen boxes in a row with growing gaps: the two closest (the first gap, 1 unit)
        // are joined first.
        ListCase{"PastCapacityTheCheapestPairJoins",
                 {Rect(0, 0, 10, 10), Rect(11, 0, 21, 10), Rect(23, 0, 33, 10), Rect(36, 0, 46, 10),
                  Rect(50, 0, 60, 10), Rect(65, 0, 75, 10), Rect(81, 0, 91, 10),
                  Rect(98, 0, 108, 10), Rect(116, 0, 126, 10), Rect(135, 0, 145, 10),
                  Rect(155, 0, 165, 10), Rect(176, 0, 186, 10), Rect(198, 0, 208, 10)},
                 {Rect(0, 0, 21, 10), Rect(23, 0, 33, 10), Rect(36, 0, 46, 10), Rect(50, 0, 60, 10),
                  Rect(65, 0, 75, 10), Rect(81, 0, 91, 10), Rect(98, 0, 108, 10),
                  Rect(116, 0, 126, 10), Rect(135, 0, 145, 10), Rect(155, 0, 165, 10),
                  Rect(176, 0, 186, 10), Rect(198, 0, 208, 10)}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// One frame of aiming as the game screen's sketch found it (x, y, width, height): the aiming
// line's slices where it was and where it is now, a few units over, and the barrel's boxes, in
// the order of the marks' fingerprints. The boxes must follow the line: when a join could waste
// a quarter of both boxes' area, the barrel's wide box took in a slice that stuck out of it,
// grew, took in the next, and so on up the line, and the frame repainted the box around the
// whole line.
TEST(RegionListTest, AMovedAimingLineStaysInBoxesAlongIt) {
    const float marks[][4] = {
        {353, 445, 17, 24}, {476, 192, 17, 24}, {341, 467, 17, 24}, {406, 340, 17, 24},
        {424, 298, 17, 24}, {323, 463, 74, 72}, {320, 509, 17, 24}, {460, 234, 17, 24},
        {372, 403, 17, 24}, {374, 403, 17, 24}, {456, 234, 17, 24}, {320, 509, 17, 24},
        {428, 297, 17, 24}, {404, 340, 17, 24}, {323, 464, 74, 72}, {342, 467, 17, 24},
        {482, 192, 17, 24}, {351, 446, 17, 24}, {396, 361, 17, 24}, {435, 276, 17, 24},
        {300, 510, 74, 72}, {299, 510, 74, 72}, {449, 255, 17, 24}, {383, 382, 17, 24},
        {363, 424, 17, 24}, {466, 213, 17, 24}, {331, 488, 17, 24}, {417, 319, 17, 24},
        {414, 319, 17, 24}, {346, 417, 74, 72}, {346, 417, 74, 72}, {331, 488, 17, 24},
        {471, 213, 17, 24}, {362, 424, 17, 24}, {385, 382, 17, 24}, {445, 255, 17, 24},
        {439, 276, 17, 24}, {393, 361, 17, 24}};
    RegionList list;
    float marksArea = 0.0f;
    for (const auto& m : marks) {
        list.add(Rect(m[0], m[1], m[0] + m[2], m[1] + m[3]));
        marksArea += m[2] * m[3];
    }
    ASSERT_LE(list.size(), RegionList::kCapacity);
    for (const auto& m : marks) {
        EXPECT_GE(list.find(Rect(m[0], m[1], m[0] + m[2], m[1] + m[3])), 0) << m[0] << "," << m[1];
    }
    EXPECT_LE(list.area(), 0.7f * RegionList::areaOf(list.bounds()));
    EXPECT_LE(list.area(), 1.25f * marksArea);
}

// ---- What a sketched frame finds ----

class FrameSketchTest : public ::testing::Test {
protected:
    FrameSketchTest() : m_sketches{FrameSketch(800, 600), FrameSketch(800, 600)} {}

    // Draws one frame on the next sketch and compares it with the one before.
    template <class Draw> void frame(Draw draw) {
        FrameSketch& now = m_sketches[m_now];
        now.begin(800, 600);
        draw(now);
        now.end();
        FrameSketch::compare(now, m_sketches[1 - m_now], m_changes);
        m_last = &now;
        m_now = 1 - m_now;
    }

    // Every point of the quad from `from` along `direction` (a line `width` wide, as drawLine
    // draws it) that lies inside clip lies in a mark of the last frame.
    void expectCovered(const Vector3& from, const Vector3& direction, float width,
                       const std::string& what, const Rect& clip = Rect(0, 0, 800, 600)) {
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        const float ux = direction.x / length;
        const float uy = direction.y / length;
        for (int i = 0; i <= 50; ++i) {
            const float along = -width / 2 + (length + width) * static_cast<float>(i) / 50.0f;
            for (int j = 0; j <= 4; ++j) {
                const float side = -width / 2 + width * static_cast<float>(j) / 4.0f;
                const float x = from.x + ux * along - uy * side;
                const float y = from.y + uy * along + ux * side;
                if (!holds(clip, x, y)) {
                    continue;
                }
                bool covered = false;
                for (size_t m = 0; m < m_last->getMarkCount() && !covered; ++m) {
                    covered = holds(m_last->getMarkBox(m), x, y);
                }
                ASSERT_TRUE(covered) << what << ": " << x << "," << y << " is in no box";
            }
        }
    }

    float markArea() const {
        float area = 0.0f;
        for (size_t m = 0; m < m_last->getMarkCount(); ++m) {
            area += RegionList::areaOf(m_last->getMarkBox(m));
        }
        return area;
    }

    FrameSketch m_sketches[2];
    int m_now = 0;
    FrameSketch* m_last = nullptr;
    SketchChanges m_changes;
};

// A barrel 90 long and 24 wide turned about its foot at the cannon, the way the cannon draws it.
TEST_F(FrameSketchTest, ATurnedBarrelIsCoveredByBoxesThatHugIt) {
    const Vector3 foot(400, 540, 0);
    for (const float angle : {0.2f, 0.7854f, 1.2f, PI / 2, 2.0f, 2.6f, 2.94f}) {
        const Vector3 direction(90.0f * std::cos(angle), -90.0f * std::sin(angle), 0);
        frame([&](Graphics& g) {
            g.pushMatrix();
            g.translate(foot);
            g.drawLine(direction, Vector3(0, 0, 0), kWhite, 24.0f);
            g.popMatrix();
        });
        const std::string what = "angle " + std::to_string(angle);
        ASSERT_NO_FATAL_FAILURE(expectCovered(foot, direction, 24.0f, what));
        // Turned, the box around the barrel is up to three and a half times its area; the
        // boxes along it stay well under that, and upright they are the barrel's own.
        const float c = std::fabs(std::cos(angle));
        const float s = std::fabs(std::sin(angle));
        const float around = (114.0f * c + 24.0f * s) * (114.0f * s + 24.0f * c);
        const float own = 114.0f * 24.0f;
        if (around > 2.0f * own) {
            EXPECT_LE(markArea(), 0.7f * around) << what;
        } else {
            EXPECT_LE(markArea(), around + 1.0f) << what;
        }
    }
}

// The aiming line from the cannon to the left wall, then back across: each of its stretches is
// covered along its length, and the field's clip keeps every box off the wall's far side.
TEST_F(FrameSketchTest, TheAimingLineToAWallAndBackStaysInsideTheFieldAndHugsBothStretches) {
    const Rect field(40, 20, 520, 560);
    const Vector3 cannon(280, 540, 0);
    struct Stretch {
        Vector3 from;
        Vector3 direction;
    };
    for (const float reach : {-240.0f, -120.0f}) {
        // To the wall at x = 40, then mirrored.
        const Vector3 toWall(reach, -300, 0);
        const Vector3 bounce(cannon.x + reach, cannon.y - 300, 0);
        const Vector3 back(-reach, -200, 0);
        const std::vector<Stretch> stretches = {{cannon, toWall}, {bounce, back}};
        frame([&](Graphics& g) {
            g.setClipRect(field);
            g.pushMatrix();
            g.translate(cannon);
            for (const Stretch& s : stretches) {
                g.drawLine(s.direction, Vector3(0, 0, 0), Color(1, 1, 1, 0.5f), 10.0f);
                g.translate(s.direction);
            }
            g.popMatrix();
            g.clearClipRect();
        });
        const std::string what = "reach " + std::to_string(reach);
        float own = 0.0f;
        for (const Stretch& s : stretches) {
            const float length =
                std::sqrt(s.direction.x * s.direction.x + s.direction.y * s.direction.y);
            own += (length + 10.0f) * 10.0f;
            ASSERT_NO_FATAL_FAILURE(expectCovered(s.from, s.direction, 10.0f, what, field));
        }
        for (size_t m = 0; m < m_last->getMarkCount(); ++m) {
            // The clip in logical units, a pixel wider as the scissor is.
            EXPECT_GE(m_last->getMarkBox(m).x1, field.x1 - 1.0f) << what;
        }
        // Nowhere near the box around the two stretches.
        const float around = std::fabs(reach) * 500.0f;
        EXPECT_LT(markArea(), 0.5f * around) << what;
        EXPECT_LE(markArea(), 3.0f * own) << what;
    }
}

// A shot flying up the left wall and off it: between two frames only the piece's old and new
// places change; the field and the pieces at rest are the same and are not repainted.
TEST_F(FrameSketchTest, AShotCrossingItsBounceRepaintsItsOldAndNewPlaceOnly) {
    const auto scene = [](const Vector3& shot) {
        return [shot](Graphics& g) {
            g.fillRect(Color(0.2f, 0.2f, 0.4f, 1), Vector3(0, 0, 0), Vector3(480, 540, 0));
            for (int column = 0; column < 8; ++column) {
                g.fillRect(Color(1, 0, 0, 1), Vector3(-40.0f * column, 0, 0), Vector3(32, 32, 0));
            }
            g.pushMatrix();
            g.translate(shot);
            g.fillRect(Color(0, 1, 0, 1), Vector3(16, 16, 0), Vector3(32, 32, 0));
            g.popMatrix();
        };
    };
    // Before the wall, at the wall, and off it again.
    const Vector3 places[] = {Vector3(30, 300, 0), Vector3(16, 280, 0), Vector3(30, 260, 0)};
    frame(scene(places[0]));
    for (int i = 1; i < 3; ++i) {
        frame(scene(places[i]));
        float area = 0.0f;
        for (int b = 0; b < m_changes.boxes.size(); ++b) {
            area += RegionList::areaOf(m_changes.boxes[b]);
        }
        const std::string what = "step " + std::to_string(i);
        for (const Vector3& place : {places[i - 1], places[i]}) {
            EXPECT_GE(
                m_changes.boxes.find(Rect(place.x - 16, place.y - 16, place.x + 16, place.y + 16)),
                0)
                << what;
        }
        // The two places, apart or, as they overlap, in the one box around both.
        const Vector3& a = places[i - 1];
        const Vector3& b = places[i];
        const float both = (std::max(a.x, b.x) - std::min(a.x, b.x) + 32.0f) *
                           (std::max(a.y, b.y) - std::min(a.y, b.y) + 32.0f);
        EXPECT_LE(area, std::max(2.0f * 32 * 32, both) + 1.0f) << what;
    }
    // The same frame again changes nothing.
    frame(scene(places[2]));
    EXPECT_TRUE(m_changes.boxes.empty());
}

// The board's lower layers are kept as a picture: a change under the capture must retake the
// picture there; a change drawn after it (a piece in flight) only repaints.
TEST_F(FrameSketchTest, AChangeUnderTheCaptureIsOwedToThePictureAndOneAboveItIsNot) {
    static constexpr int32_t picture = 7;
    const auto scene = [](float resting, float flying) {
        return [=](Graphics& g) {
            // Drawn first (nearest the back): the field and a resting piece, then the capture,
            // then the flying piece.
            g.pushMatrix();
            g.translate(Vector3(0, 0, -0.5f));
            g.fillRect(Color(0.2f, 0.2f, 0.4f, 1), Vector3(0, 0, 0), Vector3(480, 540, 0));
            g.fillRect(Color(1, 0, 0, 1), Vector3(-resting, -100, 0), Vector3(32, 32, 0));
            g.popMatrix();
            g.pushMatrix();
            g.translate(Vector3(0, 0, -0.25f));
            g.capturePicture(picture);
            g.popMatrix();
            g.fillRect(Color(0, 1, 0, 1), Vector3(-flying, -400, 0), Vector3(32, 32, 0));
        };
    };
    frame(scene(100, 200));
    frame(scene(100, 210));
    EXPECT_EQ(m_changes.pictureCount, 0) << "the flying piece lies above the capture";
    EXPECT_FALSE(m_changes.boxes.empty());
    frame(scene(140, 210));
    ASSERT_EQ(m_changes.pictureCount, 1) << "a resting piece moved";
    EXPECT_EQ(m_changes.pictures[0].picture, picture);
    EXPECT_GE(m_changes.pictures[0].boxes.find(Rect(100, 100, 132, 132)), 0);
    EXPECT_GE(m_changes.pictures[0].boxes.find(Rect(140, 100, 172, 132)), 0);
}

// A piece picked up from the board is drawn in the same place over the picture instead of in it
// (the spider's swap as it starts): the quads are the same, but the picture still holds the
// piece and must be taken again there.
TEST_F(FrameSketchTest, TheSameQuadMovedOutOfThePictureIsOwedToIt) {
    static constexpr int32_t picture = 3;
    const auto scene = [](bool inPicture) {
        return [=](Graphics& g) {
            // One draw handler: every quad and the capture at the same depth, in drawing order.
            g.fillRect(Color(0.2f, 0.2f, 0.4f, 1), Vector3(0, 0, 0), Vector3(480, 540, 0));
            const auto piece = [&g] {
                g.fillRect(Color(1, 0, 0, 1), Vector3(-100, -100, 0), Vector3(32, 32, 0));
            };
            if (inPicture) {
                piece();
            }
            g.capturePicture(picture);
            if (!inPicture) {
                piece();
            }
        };
    };
    frame(scene(true));
    frame(scene(true));
    EXPECT_EQ(m_changes.pictureCount, 0);
    EXPECT_TRUE(m_changes.boxes.empty());
    frame(scene(false));
    ASSERT_EQ(m_changes.pictureCount, 1) << "the piece left the picture";
    EXPECT_EQ(m_changes.pictures[0].picture, picture);
    EXPECT_GE(m_changes.pictures[0].boxes.find(Rect(100, 100, 132, 132)), 0);
    frame(scene(false));
    EXPECT_EQ(m_changes.pictureCount, 0);
}

} // namespace
