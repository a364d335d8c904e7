/*
 * Shifts a quad that its matrix only translates until its first corner lies on a whole window
 * pixel.
 */
#include "graphics/DrawCommand.h"

#include <cmath>

void snapToWholePixels(DrawCommand& command, const float* matrix, float perUnitX, float perUnitY) {
    const bool onlyMoved = matrix[0] == 1.0f && matrix[1] == 0.0f && matrix[4] == 0.0f &&
                           matrix[5] == 1.0f && matrix[3] == 0.0f && matrix[7] == 0.0f &&
                           matrix[15] == 1.0f;
    if (!onlyMoved || perUnitX <= 0.0f || perUnitY <= 0.0f) {
        return;
    }
    const float x = (command.quad[0] + matrix[12]) * perUnitX;
    const float y = (command.quad[1] + matrix[13]) * perUnitY;
    // At 1.5 pixels per unit, x = 3 units gives 4.5 pixels, which rounds to 5: dx is 0.5 / 1.5, a
    // third of a unit.
    const float dx = (std::round(x) - x) / perUnitX;
    const float dy = (std::round(y) - y) / perUnitY;
    command.quad[0] += dx;
    command.quad[2] += dx;
    command.quad[1] += dy;
    command.quad[3] += dy;
}
