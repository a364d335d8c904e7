/*
 * Draws the loading picture and turns the count of arrived assets into the width of the bar. step
 * counts an arrival and asks for a redraw, and draw then computes the fraction afresh. The images
 * are fetched from the theme once, at construction; without a frame image nothing is drawn.
 */
#include "app/LoadingScreen.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"

LoadingScreen::LoadingScreen(Application* app, int total)
    : m_app(app), m_frame(nullptr), m_bar(nullptr), m_total(total) {
    if (Theme* theme = app->getTheme()) {
        m_frame = theme->getImage(kImageLoadingFrame);
        m_bar = theme->getImage(kImageLoadingBar);
    }
}

void LoadingScreen::step() {
    ++m_loaded;
    m_app->requestRedraw();
}

float LoadingScreen::getFraction() const {
    // Totals of 0 and 1 would give a divisor of -1 or 0. With 5 assets the divisor is 4: two
    // loaded give 0.5, four give 1, and the fifth gives 1.25, cut to 1.
    if (m_total < 2) {
        return 1.0f;
    }
    // The last asset would overfill the bar.
    const float fraction = static_cast<float>(m_loaded) / static_cast<float>(m_total - 1);
    return fraction > 1.0f ? 1.0f : fraction;
}

bool LoadingScreen::draw(Application*, Graphics* graphics) {
    if (m_frame == nullptr) {
        return false;
    }
    const Vector3 corner(static_cast<float>(m_frame->getWidth()),
                         static_cast<float>(m_frame->getHeight()), 0.0f);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    graphics->pushMatrix();
    graphics->translate(Vector3(static_cast<float>(graphics->getLogicalWidth()),
                                static_cast<float>(graphics->getLogicalHeight()), 0.0f));
    graphics->drawImage(m_frame, corner, 0, white);
    if (m_bar != nullptr) {
        if (m_total < 2) {
            graphics->drawImage(m_bar, corner, 0, white);
        } else {
            graphics->drawImagePart(m_bar, corner, Rect(0.0f, 0.0f, getFraction(), 1.0f), 0, white);
        }
    }
    graphics->popMatrix();
    return false;
}
