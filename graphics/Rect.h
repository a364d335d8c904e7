#pragma once

#include <algorithm>

// An axis-aligned rectangle as four floats: left, top, right, bottom. Drawing code uses it in
// logical units (clip rectangles) and in an image's normalised coordinates (source rectangles,
// where (0, 0, 1, 1) is the whole image). Nothing keeps x1 <= x2; each user says what it does
// with a reversed rectangle.
struct Rect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;

    Rect() = default;
    Rect(float left, float top, float right, float bottom)
        : x1(left), y1(top), x2(right), y2(bottom) {}

    // The smallest rectangle holding both, each taken corner to corner; the result is never
    // reversed.
    static Rect bounding(const Rect& a, const Rect& b) {
        return Rect(std::min({a.x1, a.x2, b.x1, b.x2}), std::min({a.y1, a.y2, b.y1, b.y2}),
                    std::max({a.x1, a.x2, b.x1, b.x2}), std::max({a.y1, a.y2, b.y1, b.y2}));
    }
};
