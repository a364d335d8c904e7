#pragma once

// Where the logical drawing space lands in the window at the current mode, for the rooms of the
// renderer that turn logical rectangles and clips into window pixels (GL's y, up from the bottom):
// the logical size, the scale (logical units per window pixel), the letterbox's offset and its
// viewport box, and the window's size. A plain value, made afresh by the renderer when asked.

#include "core/Vector3.h"
#include "graphics/PixelBox.h"

struct WindowPixels {
    int logicalWidth = 0;
    int logicalHeight = 0;
    float scale = 1.0f;
    Vector3 offset;
    PixelBox viewport;
    int windowWidth = 0;
    int windowHeight = 0;

    // A clip of (-1, -1, -1, -1) clips nothing.
    static bool isNoClip(const float* clip) {
        return clip[0] == -1.0f && clip[1] == -1.0f && clip[2] == -1.0f && clip[3] == -1.0f;
    }

    PixelBox window() const { return PixelBox(0, 0, windowWidth, windowHeight); }

    // The scissor box of a queued clip, before any region cut.
    PixelBox clipBox(const float* clip) const {
        const float viewportHeight = static_cast<float>(logicalHeight) / scale;
        return PixelBox(static_cast<int>(clip[0]) + static_cast<int>(offset.x),
                        static_cast<int>(viewportHeight) - static_cast<int>(clip[3]) +
                            static_cast<int>(offset.y),
                        static_cast<int>(clip[2] - clip[0] + 1.0f),
                        static_cast<int>(clip[3] - clip[1] + 1.0f));
    }

    // The pixels a kept picture under a clip holds: the clip's scissor box in the window, the
    // viewport without one.
    PixelBox pictureArea(const float* clip) const {
        return (isNoClip(clip) ? viewport : clipBox(clip)).intersect(window());
    }

    // The pixels a logical rectangle touches, and those a draw of it surely fills (PixelBox).
    PixelBox covering(const Rect& logical) const {
        return PixelBox::covering(logical, logicalWidth, logicalHeight, viewport, windowWidth,
                                  windowHeight);
    }
    PixelBox filledBy(const Rect& logical) const {
        return PixelBox::filledBy(logical, logicalWidth, logicalHeight, viewport, windowWidth,
                                  windowHeight);
    }
};
