/*
 * Draws a frame of any size from one corner picture and one edge picture. The corners go in first,
 * mirrored into place, then the edge is stretched and turned to fill the gap on each side.
 */
#include "ui/CornerFrame.h"

#include "core/Color.h"
#include "core/Pi.h"
#include "core/Vector3.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

struct Edge {
    Vector3 at;
    float angle;
    float length;
};

} // namespace

void drawCornerFrame(Graphics* graphics, Image* corner, Image* edge, float width, float height,
                     const Color& tint) {
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    const float cw = static_cast<float>(corner->getWidth());
    const float ch = static_cast<float>(corner->getHeight());
    const float eh = static_cast<float>(edge->getHeight());

    const Vector3 corners[4] = {origin, Vector3(width - cw, 0.0f, 0.0f),
                                Vector3(0.0f, height - ch, 0.0f),
                                Vector3(width - cw, height - ch, 0.0f)};
    // The index is also the flip code: 1 mirrors sideways, 2 upside down, 3 both.
    for (int flip = 0; flip < 4; ++flip) {
        graphics->pushMatrix();
        graphics->translate(corners[flip]);
        graphics->drawImage(corner, origin, flip, tint);
        graphics->popMatrix();
    }

    // Runs clockwise, each edge starting where its turn leaves its thickness pointing inwards.
    // With width 100 and corners 10 wide the top runs from 10 to 90 and the bottom from 90 back to
    // 10, both 80 long.
    const Edge edges[4] = {{Vector3(cw, 0.0f, 0.0f), 0.0f, width - 2.0f * cw},
                           {Vector3(width, ch, 0.0f), PI / 2.0f, height - 2.0f * ch},
                           {Vector3(width - cw, height, 0.0f), PI, width - 2.0f * cw},
                           {Vector3(0.0f, height - ch, 0.0f), -PI / 2.0f, height - 2.0f * ch}};
    for (const Edge& e : edges) {
        graphics->pushMatrix();
        graphics->translate(e.at);
        if (e.angle != 0.0f) {
            graphics->rotate(e.angle);
        }
        graphics->drawImageScaled(edge, origin, Vector3(e.length, eh, 0.0f), 0, tint);
        graphics->popMatrix();
    }
}
