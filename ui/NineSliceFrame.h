#pragma once

// A rectangular frame drawn from up to nine images: four corners at their
// own size, each against its own two outer edges, four edges stretched
// along the sides and a centre repeated over the inside. Given only a
// corner and a top edge (and perhaps a left edge and a centre), it makes
// the missing pieces by mirroring the corner and by mirroring or turning
// the edges. A plain value, copied freely; the images are not owned (the
// theme keeps them). Rectangles are in logical units.

#include <cstdint>

#include "graphics/Rect.h"

class Graphics;
class Image;

class NineSliceFrame {
public:
    NineSliceFrame() = default;

    // left and centre may be null. The images must be loaded: their sizes
    // become the insets.
    void set(Image* corner, Image* top, Image* left, Image* centre);

    // The frame whose outer edge is outer. An outer rectangle smaller than
    // its insets draws with an empty inside.
    void draw(Graphics* graphics, const Rect& outer) const;
    // The frame around inner.
    void drawAround(Graphics* graphics, const Rect& inner) const;
    // The inside of a frame drawn on outer.
    Rect getInnerRect(const Rect& outer) const;

    int32_t getLeft() const { return m_left; }
    int32_t getBottom() const { return m_bottom; }
    int32_t getRight() const { return m_right; }

private:
    enum Piece {
        kTopLeft,
        kTopEdge,
        kTopRight,
        kLeftEdge,
        kCentre,
        kRightEdge,
        kBottomLeft,
        kBottomEdge,
        kBottomRight
    };
    Image* m_images[9] = {};
    int32_t m_top = 0;
    int32_t m_left = 0;
    int32_t m_bottom = 0;
    int32_t m_right = 0;
};
