/*
 * Lets the user step a whole number with two small arrows and keeps it within a range. Each arrow
 * has a state: 0 is not under the pointer, 1 under it, 2 pressed. mouseMove finds the arrow by its
 * hit box, mouseDown turns 1 into 2, and mouseUp steps the value only from 2, so a click counts
 * only after a move has reached the arrow. Changes of the value are announced through fireChange,
 * after the new value is stored.
 */
#include "ui/BWSpinner.h"

#include <algorithm>
#include <cstdio>

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Precondition.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

// Room around the digits: 21 units beside the arrow, the arrows 3 from the end.
constexpr int kDigitRoom = 21;
constexpr int kArrowInset = 3;
constexpr int kDigitGap = 6;

// The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes hold
// it.
String formatInt(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return String(text);
}

Image* spinnerImage(Theme* theme, int slot) {
    Image* image = theme->getImage(slot);
    bloopRequire(image != nullptr, "spinner image not loaded");
    return image;
}

// All four edges count as inside, so two boxes that share an edge both claim a point on it.
bool inside(const Rect& r, int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return r.x1 <= fx && fx <= r.x2 && r.y1 <= fy && fy <= r.y2;
}

} // namespace

BWSpinner::BWSpinner(Theme* theme, Graphics* graphics, int value, int minimum, int maximum)
    : m_font(RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 14))), m_theme(theme),
      m_value(value) {
    setRange(minimum, maximum);
}

void BWSpinner::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    const int tw = m_font->getWidth(formatInt(maximum));
    const int upW = spinnerImage(m_theme, kImageSpinnerUp)->getWidth();
    const int mh = spinnerImage(m_theme, kImageSpinnerMiddle)->getHeight();
    // With an arrow 15 wide and digits 24 wide this asks for 15 + 24 + 21 = 60; a control already
    // 80 wide stays at 80.
    const int width = std::max(upW + tw + kDigitRoom, static_cast<int>(getWidth()));
    const int height = std::max(mh, static_cast<int>(getHeight()));
    setSize(static_cast<float>(width), static_cast<float>(height));
    // A reversed range is stored all the same, but no value lies in it: the current value stays,
    // and setValue and the arrows change nothing until a proper range is set.
    if (minimum > maximum) {
        return;
    }
    if (m_value < minimum) {
        m_value = minimum;
        fireChange();
    }
    if (m_value > maximum) {
        m_value = maximum;
        fireChange();
    }
}

void BWSpinner::setValue(int value) {
    if (value < m_minimum || value > m_maximum) {
        return;
    }
    // Setting the value it already has fires a change too.
    m_value = value;
    fireChange();
}

// The up arrow stands on the middle line and the down arrow hangs from it. With height 40 and
// arrows 12 high they cover y 8 to 20 and 20 to 32. Must match the positions in draw.
Rect BWSpinner::upBox() const {
    Image* up = m_theme->getImage(kImageSpinnerUp);
    const int w = static_cast<int>(getWidth());
    const int hh = static_cast<int>(getHeight()) / 2;
    const int ax = w - kArrowInset - up->getWidth();
    return Rect(static_cast<float>(ax), static_cast<float>(hh - up->getHeight()),
                static_cast<float>(ax + up->getWidth()), static_cast<float>(hh));
}

Rect BWSpinner::downBox() const {
    Image* up = m_theme->getImage(kImageSpinnerUp);
    Image* down = m_theme->getImage(kImageSpinnerDown);
    const int w = static_cast<int>(getWidth());
    const int hh = static_cast<int>(getHeight()) / 2;
    const int ax = w - kArrowInset - up->getWidth();
    return Rect(static_cast<float>(ax), static_cast<float>(hh),
                static_cast<float>(ax + down->getWidth()),
                static_cast<float>(hh + down->getHeight()));
}

void BWSpinner::mouseEnter(Application*) {}

void BWSpinner::mouseLeave(Application* app) {
    // Forgets a press as well: a release after the pointer has left steps nothing.
    m_upState = 0;
    m_downState = 0;
    app->requestRedraw();
}

void BWSpinner::mouseMove(Application* app, int x, int y) {
    // Up is tested first and so wins the shared middle line. A move over a pressed arrow puts its
    // state back from 2 to 1, which cancels the press.
    if (inside(upBox(), x, y)) {
        m_upState = 1;
        m_downState = 0;
    } else if (inside(downBox(), x, y)) {
        m_upState = 0;
        m_downState = 1;
    } else {
        m_upState = 0;
        m_downState = 0;
    }
    app->requestRedraw();
}

void BWSpinner::mouseDown(Application* app, int) {
    if (m_upState == 1) {
        m_upState = 2;
    } else if (m_downState == 1) {
        m_downState = 2;
    }
    app->requestRedraw();
}

void BWSpinner::mouseUp(Application* app, int) {
    // A change handler may drop the last other reference to the spinner, and the down state is
    // still read after the first fireChange.
    const RefPtr<BWControl> self(this);
    if (m_upState == 2) {
        // Back to 1, not 0: the pointer is still on the arrow, so the next click needs no new
        // move.
        m_upState = 1;
        if (m_value + 1 >= m_minimum && m_value + 1 <= m_maximum) {
            ++m_value;
            fireChange();
        }
    }
    if (m_downState == 2) {
        m_downState = 1;
        if (m_value - 1 >= m_minimum && m_value - 1 <= m_maximum) {
            --m_value;
            fireChange();
        }
    }
    app->requestRedraw();
}

void BWSpinner::draw(Application*, Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    Image* end = spinnerImage(m_theme, kImageSpinnerEnd);
    Image* middle = spinnerImage(m_theme, kImageSpinnerMiddle);
    const int w = static_cast<int>(getWidth());
    const int hh = static_cast<int>(getHeight()) / 2;
    const int edgeW = end->getWidth();
    graphics->drawImage(end, Vector3(0, 0, 0), 0, white);
    // Offsets passed to the draw calls are negated positions. With width 60 and caps 8 wide the
    // middle is stretched over 8 to 52 and the mirrored cap starts at 52.
    graphics->drawImageScaled(
        middle, Vector3(static_cast<float>(-edgeW), 0, 0),
        Vector3(static_cast<float>(w - 2 * edgeW), static_cast<float>(middle->getHeight()), 0), 0,
        white);
    graphics->drawImage(end, Vector3(static_cast<float>(-(w - edgeW)), 0, 0), 1, white);

    // Only state 1 is lit, so a pressed arrow shows its plain picture. The lit pictures need the
    // size of the plain ones to stay over the hit boxes.
    Image* up = spinnerImage(m_theme, m_upState == 1 ? kImageSpinnerUpLit : kImageSpinnerUp);
    const int ax = w - kArrowInset - up->getWidth();
    graphics->drawImage(
        up, Vector3(static_cast<float>(-ax), static_cast<float>(-(hh - up->getHeight())), 0), 0,
        white);
    Image* down =
        spinnerImage(m_theme, m_downState == 1 ? kImageSpinnerDownLit : kImageSpinnerDown);
    graphics->drawImage(down, Vector3(static_cast<float>(-ax), static_cast<float>(-hh), 0), 0,
                        white);

    const String digits = formatInt(m_value);
    const int tw = m_font->getWidth(digits);
    const int th = m_font->getHeight(digits);
    // Right-aligned, so the digits end at a fixed place. With width 60 and an arrow 15 wide, ax is
    // 42 and the digits end at 36; 24 units of them start at 12.
    graphics->drawText(
        digits, m_font.get(), kBlack,
        Vector3(static_cast<float>(-(ax - kDigitGap - tw)), static_cast<float>(-(hh - th / 2)), 0));
}
