/*
 * Paints three pictures in nested matrix frames: the outer one has its origin at the top left
 * corner of the unstretched backdrop, centred on the screen, and each picture gets its own inside
 * it. A missing backdrop ends the draw before any matrix is pushed, since the layout is measured
 * from its size; a missing header or icon is just left out.
 */
#include "frontend/PreferenceView.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

// The backdrop starts left of the centred frame and runs wider than its picture.
constexpr float kBackdropLeft = -65.0f;
constexpr float kBackdropTop = 22.0f;
constexpr float kBackdropStretch = 1.4f;
constexpr float kHeaderTop = 30.0f;
// Measured from the centred frame's left edge, not the screen's.
constexpr float kIconLeft = 490.0f;

} // namespace

bool PreferenceView::draw(Application* app, Graphics* graphics) {
    Theme* theme = app->getTheme();
    Image* backdrop = themeImage(theme, kImageDialogBackdrop);
    if (backdrop == nullptr) {
        return false;
    }
    const Color white(1, 1, 1, 1);
    // On an 800 wide screen a 600 wide backdrop gives x0 = 400 - 300 = 100, and the picture itself
    // starts at 100 - 65 = 35.
    const float x0 = 0.5f * static_cast<float>(graphics->getLogicalWidth()) -
                     0.5f * static_cast<float>(backdrop->getWidth());
    const float y0 = 0.5f * static_cast<float>(graphics->getLogicalHeight()) -
                     0.5f * static_cast<float>(backdrop->getHeight());
    graphics->pushMatrix();
    graphics->translate(Vector3(x0, y0, 0));

    // A push and pop of its own keeps the stretch from reaching the header and the icon.
    graphics->pushMatrix();
    graphics->translate(Vector3(kBackdropLeft, kBackdropTop, 0));
    graphics->scale(Vector3(kBackdropStretch, 1.0f, 1.0f));
    graphics->drawImage(backdrop, Vector3(0, 0, 0), 0, white);
    graphics->popMatrix();

    if (Image* header = theme->getImage(kImagePrefsHeader)) {
        graphics->pushMatrix();
        const int left = backdrop->getWidth() / 2 - header->getWidth() / 2;
        graphics->translate(Vector3(static_cast<float>(left), kHeaderTop, 0));
        graphics->drawImage(header, Vector3(0, 0, 0), 0, white);
        graphics->popMatrix();
    }
    if (Image* icon = theme->getImage(kImageAppIcon)) {
        graphics->pushMatrix();
        graphics->translate(Vector3(kIconLeft, kHeaderTop, 0));
        graphics->drawImage(icon, Vector3(0, 0, 0), 0, white);
        graphics->popMatrix();
    }
    graphics->popMatrix();
    return false;
}
