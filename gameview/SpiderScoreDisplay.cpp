/*
 * Shows the spider player's points in a panel whose place and font are settled once in the
 * constructor, while the points and the theme's pictures are read anew at each draw. Window, text
 * and icon are all placed relative to the panel's position, inside one pushed matrix.
 */
#include "gameview/SpiderScoreDisplay.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "game/Spider.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <cstdio>

SpiderScoreDisplay::SpiderScoreDisplay(Application* app, Spider* spider)
    : m_spider(spider), m_textPosition(110.0f, 22.0f, 0.0f) {
    Graphics* graphics = app->getGraphics();
    const Image* window = themeImage(app->getTheme(), kImageScoreWindow);
    const int32_t width = window != nullptr ? window->getWidth() : 0;
    // The window's left edge: with a logical width of 800 and a window 120 wide, 800 - 75 - 60 =
    // 665.
    m_panelPosition =
        Vector3(static_cast<float>(graphics->getLogicalWidth() - 75 - width / 2), kTop, 0.0f);
    m_font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 16));
}

bool SpiderScoreDisplay::draw(Application* app, Graphics* graphics) {
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    Image* window = themeImage(app->getTheme(), kImageScoreWindow);
    graphics->pushMatrix();
    graphics->translate(m_panelPosition);
    if (window != nullptr) {
        graphics->drawImage(window, Vector3(0.0f, 0.0f, 0.0f), 0, white);
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_spider->getPoints()));
    if (m_font.get() != nullptr) {
        const String points(text);
        graphics->pushMatrix();
        graphics->translate(m_textPosition);
        // The anchor is the text's right end at half its height, so further digits grow to the
        // left.
        graphics->drawText(points, m_font.get(), Color(0.8f, 0.8f, 0.8f, 1.0f),
                           Vector3(static_cast<float>(m_font->getWidth(points)),
                                   static_cast<float>(m_font->getHeight(points) / 2), 0.0f));
        graphics->popMatrix();
    }
    Image* icon = themeImage(app->getTheme(), kImageWebIcon);
    if (icon != nullptr && window != nullptr) {
        graphics->scale(Vector3(0.3f, 0.3f, 1.0f));
        // This move follows the scaling and counts in scaled units, hence the window's height
        // divided by 0.3. For a window 44 high and an icon 60 high, y is 73.3 - 30 = 43.3, or 13
        // in the panel, which centres the 18-high icon.
        graphics->translate(Vector3(static_cast<float>(icon->getWidth()) * 0.5f,
                                    static_cast<float>(window->getHeight()) / 0.3f * 0.5f -
                                        static_cast<float>(icon->getHeight() / 2),
                                    0.0f));
        graphics->drawImage(icon, Vector3(0.0f, 0.0f, 0.0f), 0, white);
    }
    graphics->popMatrix();
    return false;
}
