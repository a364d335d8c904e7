/*
 * Draws the press that pushes the ceiling down: a plate scaled to the board's width and, once the
 * ceiling is lower than the plate is high, two screws filling the space above it. Nothing is drawn
 * while the ceiling is unshifted or there is no theme.
 */
#include "gameview/BloopPressLayer.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "gameview/BoardMetrics.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>

namespace {} // namespace

void BloopPressLayer::draw(Application* app, Graphics* graphics, Board* board,
                           const BoardMetrics* metrics) {
    const int32_t shift = board->getCeilingShift();
    Theme* theme = app->getTheme();
    if (shift <= 0 || theme == nullptr) {
        return;
    }
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const float w = metrics->boardWidth;
    // Each step of the shift lowers the ceiling by 64 units.
    const float pressed = static_cast<float>(shift) * 64.0f;
    Image* plate = theme->getImage(kImagePressPlate);
    // Without a plate the screws are left out too, since their length depends on its height.
    if (plate == nullptr) {
        return;
    }
    // One factor for both dimensions keeps the plate's aspect.
    const float s = w / static_cast<float>(plate->getWidth());
    const float ph = static_cast<float>(plate->getHeight()) * s;
    // The plate's bottom edge lies on the pressed ceiling; what reaches above
    // the board's top is clipped away.
    graphics->drawImagePartScaled(plate, Vector3(0.0f, ph - pressed, 0.0f), Vector3(w, ph, 0.0f),
                                  Rect(0.0f, std::max(0.0f, 1.0f - ph), 1.0f, 1.0f), 0, white);

    Image* screw = theme->getImage(kImagePressScrew);
    // The height left above the plate: a shift of 2 gives 128, so a plate 50 high starts 78 down
    // and the screws are 78 long. At 0 or less the plate alone reaches the top.
    const float gap = pressed - ph;
    if (screw == nullptr || gap <= 0.0f) {
        return;
    }
    const float sw = static_cast<float>(screw->getWidth());
    const Rect source(0.0f, std::max(0.0f, 1.0f - gap), 1.0f, 1.0f);
    const Vector3 area(sw, gap, 0.0f);
    // The screws are placed by thirds of the board's width, each offset by half its own width.
    graphics->drawImageTiledPart(screw, Vector3(sw / 2.0f - w / 3.0f, 0.0f, 0.0f), area, source, 0,
                                 white);
    graphics->drawImageTiledPart(screw, Vector3(sw / 2.0f - 2.0f * w / 3.0f, 0.0f, 0.0f), area,
                                 source, 0, white);
}
