#pragma once

#include "graphics/Rect.h"

// A box of whole window pixels in GL's window coordinates: x from the left edge, y up from the
// bottom edge, as glViewport, glScissor and the partial present take them. Width and height are
// never negative; a box with either at 0 covers nothing. A plain value.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    PixelBox() = default;
    PixelBox(int left, int bottom, int w, int h) : x(left), y(bottom), width(w), height(h) {}

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBox& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }

    // What both boxes cover; an empty box (at the nearer corner) when they do not meet.
    PixelBox intersect(const PixelBox& other) const;
    // The smallest box holding both; an empty box counts as nothing.
    PixelBox join(const PixelBox& other) const;
    // Every pixel of other lies in this box; true for an empty other.
    bool contains(const PixelBox& other) const;

    // The pixels a logical rectangle touches when the logicalWidth x logicalHeight space is drawn
    // into viewport (y down in logical units, up in the viewport), rounded outward so that no
    // pixel a draw inside the rectangle can reach is left out, then cut to the
    // windowWidth x windowHeight window. A reversed rectangle is taken corner to corner.
    static PixelBox covering(const Rect& logical, int logicalWidth, int logicalHeight,
                             const PixelBox& viewport, int windowWidth, int windowHeight);
    // The pixels a draw of the logical rectangle surely fills: those whose centres lie half a
    // pixel or more inside it (rounded inward), cut to the window.
    static PixelBox filledBy(const Rect& logical, int logicalWidth, int logicalHeight,
                             const PixelBox& viewport, int windowWidth, int windowHeight);
};
