#pragma once

#include <cstdint>

// One queued quad: everything present() needs to draw it, copied by value into the queue.
// The quad is in the command's local space; matrix is the current matrix (16 floats,
// column-major) when the command was made; clip is the clip rectangle in window pixels
// measured from the top-left of the letterboxed area, (-1, -1, -1, -1) for none.
struct DrawCommand {
    float depth = 0.0f;
    // GL texture name, 0 for a flat quad in its colour.
    uint32_t texture = 0;
    // s1, t1, s2, t2: texture coordinates of the left, top, right and bottom edges.
    float texRect[4] = {0, 0, 0, 0};
    // x1, y1, x2, y2
    float quad[4] = {0, 0, 0, 0};
    float matrix[16] = {};
    float colour[4] = {0, 0, 0, 0};
    float clip[4] = {-1, -1, -1, -1};
    // Not 0: no quad but the capture of that kept picture (Graphics::capturePicture), under the
    // clip, at this point of the frame.
    int32_t picture = 0;
    // Drawn without blending: the quad replaces what lies under it (a kept picture, which is
    // opaque, gives the same pixels either way, for less work).
    bool opaque = false;
};

// Text is drawn one texel to one window pixel with nearest filtering. A quad whose corner falls
// between window pixels (a half unit, or any unit at a scale of 1.5) puts every pixel centre on
// a texel edge, where rounding may take the row or column beside the one meant: a doubled
// baseline, a stroke under the letters. A quad that the matrix only moves is put on whole pixels
// (perUnit: window pixels per logical unit); a turned or scaled one is left where it is.
void snapToWholePixels(DrawCommand& command, const float* matrix, float perUnitX, float perUnitY);
