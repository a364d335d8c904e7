/*
 * Hands the picture and its tint to drawAspectFill, sized by the board's width and the deadzone
 * corner's y.
 */
#include "gameview/ImageBackgroundLayer.h"

#include "gameview/AspectFill.h"
#include "gameview/BoardMetrics.h"

void ImageBackgroundLayer::draw(Application*, Graphics* graphics, Board*,
                                const BoardMetrics* metrics) {
    if (!m_image) {
        return;
    }
    drawAspectFill(graphics, m_image.get(), metrics->boardWidth, metrics->deadzoneCorner.y, m_tint);
}
