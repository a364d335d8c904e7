/*
 * Keeps the checked value, the enabled flag and a pointer state, and draws box and label from the
 * first two. The five pointer handlers return before reaching the base class while the box is
 * disabled. A click asks for a redraw itself; setChecked and setEnabled do not, so their caller
 * has to see to it.
 */
#include "ui/BWCheckbox.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

const Color kShown(1, 1, 1, 1);
const Color kGreyedBox(1, 1, 1, 0.35f);
const Color kGreyedText(0.55f, 0.55f, 0.55f, 1);

} // namespace

BWCheckbox::BWCheckbox(Font* font) : m_font(font) {}

void BWCheckbox::mouseEnter(Application* app) {
    if (!m_enabled) {
        return;
    }
    BWControl::mouseEnter(app);
    if (m_state == 0) {
        m_state = 1;
    }
}

void BWCheckbox::mouseLeave(Application* app) {
    if (!m_enabled) {
        return;
    }
    BWControl::mouseLeave(app);
    m_state = 0;
}

void BWCheckbox::mouseDown(Application* app, int mask) {
    if (!m_enabled) {
        return;
    }
    BWControl::mouseDown(app, mask);
    m_state = 2;
}

void BWCheckbox::mouseUp(Application* app, int mask) {
    if (!m_enabled) {
        return;
    }
    BWControl::mouseUp(app, mask);
    m_state = 1;
}

void BWCheckbox::click(Application* app, int mask) {
    if (!m_enabled) {
        return;
    }
    // Holds a reference for the whole call, because a handler may drop the last other one while
    // members are still to be used.
    const RefPtr<BWControl> self(this);
    BWControl::click(app, mask);
    m_checked = !m_checked;
    fireChange();
    app->requestRedraw();
}

void BWCheckbox::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        // mouseLeave is ignored while disabled, so a hover or press left standing here would not
        // be cleared.
        m_state = 0;
    }
}

void BWCheckbox::setChecked(bool checked) {
    m_checked = checked;
    fireChange();
}

void BWCheckbox::draw(Application* app, Graphics* graphics) {
    Image* box = app->getTheme()->getImage(m_checked ? kImageCheckboxChecked : kImageCheckboxEmpty);
    graphics->drawImage(box, Vector3(0, 0, 0), 0, m_enabled ? kShown : kGreyedBox);
    const float bw = static_cast<float>(box->getWidth());
    // With a box 20 wide and an offset of 5, the label is drawn at x -25.
    graphics->drawText(m_label, m_font, m_enabled ? kShown : kGreyedText,
                       Vector3(-(bw + m_labelOffset.x), -m_labelOffset.y, m_labelOffset.z));
}
