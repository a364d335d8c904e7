/*
 * Fits the logical space to the window's full height first and falls back to its full width only
 * when that comes out too wide.
 */
#include "graphics/Letterbox.h"

Letterbox Letterbox::fit(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight) {
    const float aspect = static_cast<float>(logicalWidth) / static_cast<float>(logicalHeight);
    float viewportHeight = static_cast<float>(windowHeight);
    float viewportWidth = static_cast<float>(windowHeight) * aspect;
    if (viewportWidth > static_cast<float>(windowWidth)) {
        viewportHeight = static_cast<float>(windowWidth) / aspect;
        viewportWidth = static_cast<float>(windowWidth);
    }
    Letterbox box;
    box.m_offset = Vector3(static_cast<float>(windowWidth / 2) - viewportWidth * 0.5f,
                           static_cast<float>(windowHeight / 2) - viewportHeight * 0.5f, 0.0f);
    // For 800 x 600 in 1920 x 1080 the area is 1440 x 1080 at x 240, and the scale is 800 / 1440,
    // about 0.556.
    box.m_scale = static_cast<float>(logicalWidth) / viewportWidth;
    box.m_width = viewportWidth;
    box.m_height = viewportHeight;
    return box;
}
