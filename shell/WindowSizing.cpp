/*
 * Integer arithmetic that fits a window's size and place to the desktop, plus a filter that
 * remembers the last mode and the size it replaced. The filter's methods share m_awaiting: modeSet
 * raises it, and windowSeen, called directly or from isPlayers, lowers it once the window shows
 * the new mode.
 */
#include "shell/WindowSizing.h"

#include <algorithm>

namespace {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;

} // namespace

void fitWindowPreset(int& width, int& height, int usableWidth, int usableHeight) {
    if (width <= usableWidth && height <= usableHeight) {
        return;
    }
    // A multiple of four wide, so that three quarters of it is whole.
    int fitted = std::min(usableWidth, usableHeight * 4 / 3) / 4 * 4;
    // On a usable area of 1366 x 700, a 1280 x 960 preset gives 700 * 4 / 3 = 933, cut to 932, and
    // so 932 x 699. The minimum is applied last and wins over the area.
    fitted = std::max(std::min(fitted, width), kMinWidth);
    width = fitted;
    height = std::max(fitted / 4 * 3, kMinHeight);
}

void keepWindowInside(int& x, int& y, int width, int height, int areaX, int areaY, int areaWidth,
                      int areaHeight) {
    x = std::max(std::min(x, areaX + areaWidth - width), areaX);
    y = std::max(std::min(y, areaY + areaHeight - height), areaY);
}

void ResizeFilter::modeSet(int width, int height) {
    // Setting the same mode again must not overwrite the replaced size with the current one.
    if (width == m_width && height == m_height) {
        return;
    }
    m_replacedWidth = m_width;
    m_replacedHeight = m_height;
    m_width = width;
    m_height = height;
    m_awaiting = true;
}

bool ResizeFilter::isPlayers(int width, int height, bool known, int windowWidth, int windowHeight) {
    if (width == m_width && height == m_height) {
        return false;
    }
    if (known) {
        // Noted even if this notice is refused below: once the window has been seen at the mode's
        // size, a later resize back to the replaced size counts as the player's.
        windowSeen(windowWidth, windowHeight);
        if (width != windowWidth || height != windowHeight) {
            return false;
        }
    }
    return !(m_awaiting && width == m_replacedWidth && height == m_replacedHeight);
}

void ResizeFilter::windowSeen(int windowWidth, int windowHeight) {
    if (windowWidth == m_width && windowHeight == m_height) {
        m_awaiting = false;
    }
}
