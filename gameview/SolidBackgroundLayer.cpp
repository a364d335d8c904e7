/*
 * Fills one rectangle from the board's origin, sized by the metrics passed to each draw, so no
 * size is kept here.
 */
#include "gameview/SolidBackgroundLayer.h"

#include "gameview/BoardMetrics.h"
#include "graphics/Graphics.h"

void SolidBackgroundLayer::draw(Application*, Graphics* graphics, Board*,
                                const BoardMetrics* metrics) {
    graphics->fillRect(m_colour, Vector3(0.0f, 0.0f, 0.0f),
                       Vector3(metrics->boardWidth, metrics->boardHeight, 0.0f));
}
