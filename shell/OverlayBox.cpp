/*
 * Turns a box's four edges into the offset and size that fillRect takes.
 */
#include "shell/OverlayBox.h"

#include "graphics/Graphics.h"

void fillBox(Graphics* graphics, const OverlayBox& box, const Color& colour) {
    // Left 10, top 20, right 30, bottom 50 gives (-10, -20) and (20, 30).
    graphics->fillRect(colour,
                       Vector3(static_cast<float>(-box.left), static_cast<float>(-box.top), 0),
                       Vector3(static_cast<float>(box.right - box.left),
                               static_cast<float>(box.bottom - box.top), 0));
}
