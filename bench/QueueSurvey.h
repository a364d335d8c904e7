#pragma once
// What a whole frame's draw queue fills, for the busy-frame benchmark: the
// quads queued (kept pictures left out), the window pixels they cover and
// each texture's share, so a frame's load can be read against the window.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class GLGraphics;

// A whole frame's queue: its quads, the window pixels they fill and the
// share of each texture, largest first.
struct QueueSurvey {
    size_t quads = 0;
    int width = 0;
    int height = 0;
    double filled = 0.0;
    std::vector<std::pair<double, uint32_t>> byTexture;

    double window() const { return static_cast<double>(std::max(1, width * height)); }
};

// The queue as it stands in gl, with the window's size; empty without gl.
QueueSurvey surveyQueue(const GLGraphics* gl);
