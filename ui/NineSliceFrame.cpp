/*
 * Draws a frame in two steps: set stores the images and takes the insets from their sizes, and
 * draw lays the pieces out from those insets, making missing corners and edges from the corner,
 * top or left image. getInnerRect and drawAround convert between outer and inner rectangles with
 * the same insets. set must come first, as draw needs both a corner and a top image.
 */
#include "ui/NineSliceFrame.h"

#include <algorithm>

#include "core/Color.h"
#include "core/Pi.h"
#include "core/Vector3.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

// Reverses both signs, as the image calls below take their place that way, while translate takes
// it unreversed: (10, 6) becomes (-10, -6).
Vector3 at(float x, float y) {
    return Vector3(-x, -y, 0);
}

} // namespace

void NineSliceFrame::set(Image* corner, Image* top, Image* left, Image* centre) {
    // Empties all nine slots first, so no piece of an earlier set outlives this one.
    for (Image*& image : m_images) {
        image = nullptr;
    }
    m_images[kTopLeft] = corner;
    m_images[kTopEdge] = top;
    m_images[kLeftEdge] = left;
    m_images[kCentre] = centre;
    m_top = top->getHeight();
    // Without a left image the top one is turned onto the sides, so its height is their width: a
    // top 6 high makes all four insets 6.
    m_left = left != nullptr ? left->getWidth() : top->getHeight();
    m_bottom = m_top;
    m_right = m_left;
}

Rect NineSliceFrame::getInnerRect(const Rect& outer) const {
    return Rect(outer.x1 + static_cast<float>(m_left), outer.y1 + static_cast<float>(m_top),
                outer.x2 - static_cast<float>(m_right), outer.y2 - static_cast<float>(m_bottom));
}

void NineSliceFrame::drawAround(Graphics* graphics, const Rect& inner) const {
    draw(graphics,
         Rect(inner.x1 - static_cast<float>(m_left), inner.y1 - static_cast<float>(m_top),
              inner.x2 + static_cast<float>(m_right), inner.y2 + static_cast<float>(m_bottom)));
}

void NineSliceFrame::draw(Graphics* graphics, const Rect& outer) const {
    const Color white(1, 1, 1, 1);
    const float l = static_cast<float>(m_left);
    const float t = static_cast<float>(m_top);
    const float r = static_cast<float>(m_right);
    const float b = static_cast<float>(m_bottom);
    // Clamped, so an outer width of 10 with insets of 6 gives 0 rather than -2; the frame then
    // covers 12 units.
    const float iw = std::max(0.0f, (outer.x2 - outer.x1) - l - r);
    const float ih = std::max(0.0f, (outer.y2 - outer.y1) - t - b);
    // Stretched edges get whole lengths, 88 for 88.5, while the centre and the placing of the
    // right and bottom pieces keep the fraction.
    const float tiw = static_cast<float>(static_cast<int>(iw));
    const float tih = static_cast<float>(static_cast<int>(ih));
    Image* corner = m_images[kTopLeft];
    Image* top = m_images[kTopEdge];
    Image* left = m_images[kLeftEdge];
    // A corner stands against the outer edge it belongs to. One larger than
    // its insets (the editor's palette: a 16-unit corner on 6-unit edges)
    // would otherwise hang outside the frame; one as large as its insets
    // lands where the insets put it.
    Image* const topRight = m_images[kTopRight] != nullptr ? m_images[kTopRight] : corner;
    Image* const bottomLeft = m_images[kBottomLeft] != nullptr ? m_images[kBottomLeft] : corner;
    Image* const bottomRight = m_images[kBottomRight] != nullptr ? m_images[kBottomRight] : corner;
    // With an outer width of 100, insets of 6 and a corner 16 wide, this is 6 + 88 + 6 - 16 = 84,
    // so the corner ends at 100.
    const float rightX = l + iw + r - static_cast<float>(topRight->getWidth());
    const float bottomY = t + ih + b - static_cast<float>(bottomLeft->getHeight());
    const float cornerX = l + iw + r - static_cast<float>(bottomRight->getWidth());
    const float cornerY = t + ih + b - static_cast<float>(bottomRight->getHeight());

    graphics->pushMatrix();
    graphics->translate(Vector3(outer.x1, outer.y1, 0));
    graphics->drawImage(corner, at(0, 0), 0, white);
    graphics->drawImageScaled(top, at(l, 0), Vector3(tiw, t, 0), 0, white);
    if (m_images[kTopRight] != nullptr) {
        graphics->drawImage(topRight, at(rightX, 0), 0, white);
    } else {
        graphics->drawImage(corner, at(rightX, 0), 1, white);
    }

    if (left != nullptr) {
        graphics->drawImageScaled(left, at(0, t), Vector3(l, tih, 0), 0, white);
    } else {
        graphics->pushMatrix();
        // The strip starts at the side's lower end and runs upwards after the quarter turn, hence
        // its length tih comes first and its thickness l second.
        graphics->translate(Vector3(0, t + tih, 0));
        graphics->rotate(-PI / 2);
        graphics->drawImageScaled(top, at(0, 0), Vector3(tih, l, 0), 0, white);
        graphics->popMatrix();
    }

    if (m_images[kCentre] != nullptr) {
        graphics->drawImageTiled(m_images[kCentre], at(l, t), Vector3(iw, ih, 0), 0);
    }

    if (m_images[kRightEdge] != nullptr) {
        graphics->drawImageScaled(m_images[kRightEdge], at(l + iw, t), Vector3(r, tih, 0), 0,
                                  white);
    } else if (left != nullptr) {
        graphics->drawImageScaled(left, at(l + iw, t), Vector3(r, tih, 0), 1, white);
    } else {
        graphics->pushMatrix();
        // Turned the other way from the outer right edge, the strip runs down and its thickness
        // reaches inwards.
        graphics->translate(Vector3(r + l + iw, t, 0));
        graphics->rotate(PI / 2);
        graphics->drawImageScaled(top, at(0, 0), Vector3(tih, r, 0), 0, white);
        graphics->popMatrix();
    }

    if (m_images[kBottomLeft] != nullptr) {
        graphics->drawImage(bottomLeft, at(0, bottomY), 0, white);
    } else {
        graphics->drawImage(corner, at(0, bottomY), 2, white);
    }
    if (m_images[kBottomEdge] != nullptr) {
        graphics->drawImageScaled(m_images[kBottomEdge], at(l, t + ih), Vector3(tiw, b, 0), 0,
                                  white);
    } else {
        graphics->drawImageScaled(top, at(l, t + ih), Vector3(tiw, b, 0), 2, white);
    }
    if (m_images[kBottomRight] != nullptr) {
        graphics->drawImage(bottomRight, at(cornerX, cornerY), 0, white);
    } else {
        graphics->drawImage(corner, at(cornerX, cornerY), 3, white);
    }
    graphics->popMatrix();
}
