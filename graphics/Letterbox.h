#pragma once

#include "core/Vector3.h"

// Where the logical drawing space lands in a window: the largest area of the logical aspect
// that fits, centred (the centre is the window size halved in whole pixels). Offset, width and
// height are in window pixels, the offset is the area's top-left corner with z = 0; scale is
// logical units per window pixel. A plain value.
struct Letterbox {
    Vector3 m_offset;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_scale = 1.0f;

    // The letterbox of a logicalWidth x logicalHeight space in a windowWidth x windowHeight
    // window (all positive).
    static Letterbox fit(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight);
};
