#pragma once

#include <cstdint>
#include <vector>

// The current GL window's pixels as the X server holds them (0xRRGGBB, top row first), after
// GL has finished drawing. Kept apart so that no test file meets the X11 headers' macros.
// Empty when the server cannot answer.
std::vector<uint32_t> readWindowPixels(int width, int height);
