/*
 * Tiles the block picture over the dead zone, then lays the bar across it; the transforms add up
 * here and BoardView::drawSlot undoes them.
 */
#include "gameview/DeadzoneLayer.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "gameview/BoardMetrics.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>

namespace {} // namespace

void DeadzoneLayer::draw(Application* app, Graphics* graphics, Board*,
                         const BoardMetrics* metrics) {
    Theme* theme = app->getTheme();
    if (theme == nullptr) {
        return;
    }
    const Vector3 topLeft(0.0f, 0.0f, 0.0f);
    const float w = metrics->boardWidth;
    graphics->translate(metrics->deadzoneCorner);
    if (Image* blocks = theme->getImage(kImageDeadzoneBlocks)) {
        graphics->drawImageTiled(
            blocks, topLeft, Vector3(w, metrics->boardHeight - metrics->deadzoneCorner.y, 0.0f), 0);
    }
    graphics->translate(Vector3(0.0f, 128.0f, 0.0f));
    Image* bar = theme->getImage(kImageDeadzoneBar);
    if (bar == nullptr) {
        return;
    }
    const float bw = static_cast<float>(bar->getWidth());
    const float bh = static_cast<float>(bar->getHeight());
    // Stretches one bar picture to the board's width: 272 wide on a board of 544 gives s = 2.
    const float s = w / bw;
    graphics->scale(Vector3(s, s, 1.0f));
    // The height is in the picture's own units, so 64 / 2 = 32 comes out one row high; a lower
    // picture limits it further.
    graphics->drawImageTiled(bar, topLeft, Vector3(bw, std::min(64.0f / s, bh), 0.0f), 0);
}
