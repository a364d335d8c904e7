/*
 * Checks the line and ray intersection helpers and the arithmetic of Vector3 and Color against
 * hand-computed values. Both intersection functions return a parameter in units of the given
 * direction, not a distance, and signal a miss in different ways: a non-finite number for parallel
 * lines, kNoHit for a ray.
 */
#include "core/Geometry.h"
#include "core/Color.h"
#include "core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kSmallestNormal = 1.1754944e-38f;

TEST(GeometryTest, IntersectLinesGivesTheParameterOnTheFirstLine) {
    struct Case {
        Vector3 point0, dir0, point1, dir1;
        float t;
    };
    // Doubling the direction halves the parameter: x = 5 is reached at 5 with step 1 and at 2.5
    // with step 2. In the fourth case, 500 - 436 = 64.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {5, -3, 0}, {0, 1, 0}, 5.0f},
        {{0, 0, 0}, {2, 0, 0}, {5, -3, 0}, {0, 1, 0}, 2.5f},
        // Behind the first point the parameter is negative.
        {{0, 0, 0}, {1, 0, 0}, {-5, -3, 0}, {0, 1, 0}, -5.0f},
        {{100, 500, 0}, {0, -1, 0}, {0, 64, 0}, {1, 0, 0}, 436.0f},
        {{0, 0, 0}, {1, 1, 0}, {4, 0, 0}, {0, 1, 0}, 4.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intersectLines(c.point0, c.dir0, c.point1, c.dir1), c.t) << c.t;
    }
    // Parallel lines have no single crossing, so callers must test the result with std::isfinite
    // before using it.
    const float parallel = intersectLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0});
    EXPECT_FALSE(std::isfinite(parallel));
}

TEST(GeometryTest, IntersectRayRectSlabTest) {
    struct Case {
        float ox, oy, dx, dy;
        float x0, y0, x1, y1;
        float t;
    };
    // A hit needs the x and y intervals to overlap. Direction (1, 10) is inside x for t 10 to 20
    // but inside y for t 0 to 1, hence no hit.
    const Case cases[] = {
        {0, 5, 1, 0, 10, 0, 20, 10, 10.0f},
        {0, 0, 1, 1, 10, 10, 20, 20, 10.0f},
        {30, 5, -2, 0, 10, 0, 20, 10, 5.0f},
        // From inside: never exactly 0.
        {15, 5, 1, 0, 10, 0, 20, 10, kSmallestNormal},
        {15, 5, 0, -1, 10, 0, 20, 10, kSmallestNormal},
        // Pointing away, passing beside, or parallel outside a slab.
        {0, 5, -1, 0, 10, 0, 20, 10, kNoHit},
        {0, 50, 1, 0, 10, 0, 20, 10, kNoHit},
        {0, 0, 1, 10, 10, 0, 20, 10, kNoHit},
        {5, 5, 0, 1, 10, 0, 20, 10, kNoHit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intersectRayRect(c.ox, c.oy, c.dx, c.dy, c.x0, c.y0, c.x1, c.y1), c.t)
            << c.ox << "," << c.oy << " dir " << c.dx << "," << c.dy;
    }
    // The Vector3 overload ignores z: the 9 and the 3 do not change the result.
    EXPECT_EQ(intersectRayRect(Vector3(0, 5, 9), Vector3(1, 0, 3), 10, 0, 20, 10), 10.0f);
    EXPECT_EQ(kNoHit, std::numeric_limits<float>::max());
}

TEST(GeometryTest, VectorEqualityIsFloatEquality) {
    // A bitwise comparison would get both special cases wrong: 0 and -0 differ in bits but are
    // equal, and a NaN is unequal even to itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3));
    EXPECT_TRUE(Vector3(0.0f, 0, 0) == Vector3(-0.0f, 0, 0));
    EXPECT_FALSE(Vector3(nan, 0, 0) == Vector3(nan, 0, 0));
    EXPECT_TRUE(Vector3(nan, 0, 0) != Vector3(nan, 0, 0));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 4));
    EXPECT_EQ(Vector3(1, 2, 3) + Vector3(1, 1, 1) * 2.0f, Vector3(3, 4, 5));
}

TEST(GeometryTest, ColorArithmeticIsComponentWise) {
    // Scaling covers the fourth component too, so 1.0 becomes 0.5.
    const Color half = Color(1.0f, 0.5f, 0.25f, 1.0f) * 0.5f;
    EXPECT_EQ(half, Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(half + Color(0.5f, 0.5f, 0.5f, 0.5f), Color(1.0f, 0.75f, 0.625f, 1.0f));
}

} // namespace
