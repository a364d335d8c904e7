#pragma once

// The picture a desktop shows for the game's window (in its task bar, switcher and title):
// width x height pixels as 32-bit words in the renderer's layout (0xAARRGGBB), rows top first
// and not padded. Empty when there is none.

#include <cstdint>
#include <vector>

struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
};
