/*
 * Keeps one state number from the pointer events and draws the button's look from it. The handlers
 * call the base class first, then set the state and ask for a redraw; draw uses the state as an
 * index into both slot tables. setText has to run before the first draw for the size to fit the
 * label.
 */
#include "ui/BWButton.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

// Indexed by m_state, so the order must follow kStateNormal, kStateHover and kStatePressed, here
// and in kMiddleSlot.
constexpr int kCapSlot[3] = {kImageButtonEnd, kImageButtonEndLit, kImageButtonEndPressed};
constexpr int kMiddleSlot[3] = {kImageButtonMiddle, kImageButtonMiddleLit,
                                kImageButtonMiddlePressed};

} // namespace

BWButton::BWButton(Theme* theme, Font* font) : m_font(font), m_theme(theme) {}

void BWButton::mouseEnter(Application* app) {
    BWControl::mouseEnter(app);
    // Only a normal button lights up; a pressed one keeps its look.
    if (m_state == kStateNormal) {
        m_state = kStateHover;
    }
    app->requestRedraw();
}

void BWButton::mouseLeave(Application* app) {
    BWControl::mouseLeave(app);
    m_state = kStateNormal;
    app->requestRedraw();
}

void BWButton::mouseDown(Application* app, int mask) {
    BWControl::mouseDown(app, mask);
    m_state = kStatePressed;
    app->requestRedraw();
}

void BWButton::mouseUp(Application* app, int mask) {
    BWControl::mouseUp(app, mask);
    m_state = kStateHover;
    app->requestRedraw();
}

void BWButton::setText(const String& text) {
    m_label = text;
    // The normal cap sizes the button whatever look it shows now.
    Image* cap = m_theme->getImage(kCapSlot[0]);
    setSize(static_cast<float>(m_font->getWidth(m_label) + 2 * cap->getWidth()),
            static_cast<float>(cap->getHeight()));
}

void BWButton::draw(Application*, Graphics* graphics) {
    // Keeps a state outside the two three-entry tables from being used as an index.
    if (m_state < 0 || m_state > 2) {
        return;
    }
    Image* cap = m_theme->getImage(kCapSlot[m_state]);
    Image* middle = m_theme->getImage(kMiddleSlot[m_state]);
    const Color white(1, 1, 1, 1);
    const float w = getWidth();
    const float h = getHeight();
    const int cw = cap->getWidth();
    const int tw = m_font->getWidth(m_label);
    const int th = m_font->getHeight(m_label);
    graphics->drawImage(cap, Vector3(0, 0, 0), 0, white);
    // Offsets are negated: a part further right has a smaller x. With width 100 and caps of 10,
    // the middle starts at -10 and spans 80, and the right cap sits at -90.
    graphics->drawImageTiled(middle, Vector3(static_cast<float>(-cw), 0, 0),
                             Vector3(w - 2.0f * static_cast<float>(cw), h, 0), 0);
    graphics->drawImage(cap, Vector3(-(w - static_cast<float>(cw)), 0, 0), 1, white);
    // The cast drops the fraction so the label lands on whole units: width 101 and text 40 give
    // 30.5, hence 30.
    const float x = static_cast<float>(static_cast<int>(w * 0.5f - static_cast<float>(tw / 2)));
    const float y = static_cast<float>(static_cast<int>(h * 0.5f - static_cast<float>(th / 2)));
    graphics->drawText(m_label, m_font.get(), m_theme->getTextColor(), Vector3(-x, -y, 0));
}
