#include "graphics/PixelBox.h"

#include <algorithm>
#include <cmath>

PixelBox PixelBox::intersect(const PixelBox& other) const {
    const int left = std::max(x, other.x);
    const int bottom = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int top = std::min(y + height, other.y + other.height);
    return PixelBox(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

PixelBox PixelBox::join(const PixelBox& other) const {
    if (other.isEmpty()) {
        return *this;
    }
    if (isEmpty()) {
        return other;
    }
    const int left = std::min(x, other.x);
    const int bottom = std::min(y, other.y);
    const int right = std::max(x + width, other.x + other.width);
    const int top = std::max(y + height, other.y + other.height);
    return PixelBox(left, bottom, right - left, top - bottom);
}

bool PixelBox::contains(const PixelBox& other) const {
    return other.isEmpty() || (x <= other.x && y <= other.y && other.x + other.width <= x + width &&
                               other.y + other.height <= y + height);
}

namespace {

// The logical rectangle through the projection and viewport, rounded outward (every pixel it
// touches) or inward (every pixel it fills), then cut to the window.
PixelBox mapToWindow(const Rect& logical, int logicalWidth, int logicalHeight,
                     const PixelBox& viewport, int windowWidth, int windowHeight, bool outward) {
    if (logicalWidth <= 0 || logicalHeight <= 0) {
        return PixelBox();
    }
    const float sx = static_cast<float>(viewport.width) / static_cast<float>(logicalWidth);
    const float sy = static_cast<float>(viewport.height) / static_cast<float>(logicalHeight);
    const float x1 = std::min(logical.x1, logical.x2);
    const float x2 = std::max(logical.x1, logical.x2);
    const float y1 = std::min(logical.y1, logical.y2);
    const float y2 = std::max(logical.y1, logical.y2);
    const auto down = [outward](float v) { return outward ? std::floor(v) : std::ceil(v); };
    const auto up = [outward](float v) { return outward ? std::ceil(v) : std::floor(v); };
    // The same mapping as the projection and viewport: logical y grows down, GL's y up.
    const float left = down(static_cast<float>(viewport.x) + x1 * sx);
    const float right = up(static_cast<float>(viewport.x) + x2 * sx);
    const float top = up(static_cast<float>(viewport.y + viewport.height) - y1 * sy);
    const float bottom = down(static_cast<float>(viewport.y + viewport.height) - y2 * sy);
    // Cut in floats first: a huge rectangle would not fit an int.
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    const float cl = std::max(0.0f, std::min(left, w));
    const float cr = std::max(0.0f, std::min(right, w));
    const float cb = std::max(0.0f, std::min(bottom, h));
    const float ct = std::max(0.0f, std::min(top, h));
    if (!(cr > cl) || !(ct > cb)) {
        return PixelBox(static_cast<int>(cl), static_cast<int>(cb), 0, 0);
    }
    return PixelBox(static_cast<int>(cl), static_cast<int>(cb), static_cast<int>(cr - cl),
                    static_cast<int>(ct - cb));
}

} // namespace

PixelBox PixelBox::covering(const Rect& logical, int logicalWidth, int logicalHeight,
                            const PixelBox& viewport, int windowWidth, int windowHeight) {
    return mapToWindow(logical, logicalWidth, logicalHeight, viewport, windowWidth, windowHeight,
                       true);
}

PixelBox PixelBox::filledBy(const Rect& logical, int logicalWidth, int logicalHeight,
                            const PixelBox& viewport, int windowWidth, int windowHeight) {
    // A pixel whose edges lie within the rectangle has its centre half a pixel inside: far
    // beyond what the rasteriser's rounding can move an edge.
    return mapToWindow(logical, logicalWidth, logicalHeight, viewport, windowWidth, windowHeight,
                       false);
}
