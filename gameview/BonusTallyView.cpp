/*
 * Draws the bonus panel in the middle of the logical window and prints up to three numbers on it.
 * The values are read from the tally at each draw, so the view needs no notice when they change.
 * Without the panel picture nothing is drawn, the numbers included.
 */
#include "gameview/BonusTallyView.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "game/BonusTally.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <cstdio>

namespace {} // namespace

BonusTallyView::BonusTallyView(Graphics* graphics, BonusTally* tally) : m_tally(tally) {
    if (graphics != nullptr) {
        m_font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 24));
    }
}

BonusTallyView::~BonusTallyView() = default;

BonusTally* BonusTallyView::getTally() const {
    return m_tally.get();
}

bool BonusTallyView::draw(Application* app, Graphics* graphics) {
    Theme* theme = app->getTheme();
    Image* panel = themeImage(theme, kImageBonusPanel);
    if (panel == nullptr) {
        return false;
    }
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color yellow(1.0f, 1.0f, 0.0f, 1.0f);
    graphics->pushMatrix();
    // The halves are whole-number divisions, so the panel stays on whole units: a window 801 wide
    // and a panel 400 wide give 400 - 200 = 200.
    graphics->translate(Vector3(
        static_cast<float>(graphics->getLogicalWidth() / 2 - panel->getWidth() / 2),
        static_cast<float>(graphics->getLogicalHeight() / 2 - panel->getHeight() / 2), 0.0f));
    graphics->drawImage(panel, Vector3(0.0f, 0.0f, 0.0f), 0, white);
    const int32_t values[3] = {m_tally->getClearBonus(), m_tally->getShots(),
                               m_tally->getShotBonus()};
    const float rows[3] = {145.0f, 200.0f, 265.0f};
    for (int i = 0; i < 3; ++i) {
        // A negative value leaves its row empty, while 0 is printed.
        if (values[i] < 0 || m_font.get() == nullptr) {
            continue;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", values[i]);
        graphics->pushMatrix();
        graphics->translate(Vector3(338.0f, rows[i], 0.0f));
        graphics->drawText(String(text), m_font.get(), yellow, Vector3(0.0f, 0.0f, 0.0f));
        graphics->popMatrix();
    }
    graphics->popMatrix();
    return false;
}
