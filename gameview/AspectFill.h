#pragma once
// Draws a picture over the field (the board without its dead zone) so that
// it covers it whole: equal bands are cut off the picture's top and bottom or
// its sides, whichever keeps its aspect. Used by the picture backgrounds.

#include "core/Color.h"
#include "graphics/Rect.h"

class Graphics;
class Image;

// The part of an image of width x height pixels that fills a field of
// fieldWidth x fieldHeight units with the image's aspect.
Rect aspectFillSource(float width, float height, float fieldWidth, float fieldHeight);
void drawAspectFill(Graphics* graphics, Image* image, float fieldWidth, float fieldHeight,
                    const Color& colour);
