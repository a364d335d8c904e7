#pragma once

// What the in-window overlays (the menu bar and the file chooser) draw with:
// a rectangle of whole logical units, left and top inside, right and bottom
// outside; a flat fill of one; and the colours the two share.

#include "core/Color.h"

class Graphics;

struct OverlayBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Fills box with colour in the current transform.
void fillBox(Graphics* graphics, const OverlayBox& box, const Color& colour);

namespace OverlayPalette {

// The chosen menu title, item or file row, and the text on it.
const Color kHighlight(0.22f, 0.42f, 0.85f, 1.0f);
const Color kHighlightText(1.0f, 1.0f, 1.0f, 1.0f);
const Color kText(0.0f, 0.0f, 0.0f, 1.0f);

} // namespace OverlayPalette
