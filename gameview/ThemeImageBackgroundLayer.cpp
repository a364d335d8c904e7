/*
 * Draws the theme's picture over the board's width, from the top down to where the dead zone
 * begins; without a theme or the picture it draws nothing.
 */
#include "gameview/ThemeImageBackgroundLayer.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "core/Color.h"
#include "gameview/AspectFill.h"
#include "gameview/BoardMetrics.h"

void ThemeImageBackgroundLayer::draw(Application* app, Graphics* graphics, Board*,
                                     const BoardMetrics* metrics) {
    Theme* theme = app->getTheme();
    Image* image = theme != nullptr ? theme->getImage(m_themeImage) : nullptr;
    if (image == nullptr) {
        return;
    }
    drawAspectFill(graphics, image, metrics->boardWidth, metrics->deadzoneCorner.y, kWhite);
}
