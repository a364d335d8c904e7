#pragma once

#include <cstdint>
#include <string>
#include <vector>

// SDL's window's pixels as the X server holds them (0xRRGGBB, top row first), after GL (when
// it draws) has finished. Kept apart so that no test file meets the X11 headers' macros.
// Empty when the server cannot answer, or when part of the window lies off the screen: the
// server keeps no pixels there, and asking for them is a protocol error.
std::vector<uint32_t> readWindowPixels(int width, int height);

// Why SDL's window of that size cannot be read back whole (it hangs off the screen,
// or there is no window), or empty when it can.
std::string windowUnreadable(int width, int height);

// Moves SDL's window's top-level window to the screen's top left corner when the
// window of that size hangs off the screen but would fit it, and waits (boundedly) until the
// server reports it there. Whether the window can be read back whole afterwards.
bool bringWindowOnScreen(int width, int height);
