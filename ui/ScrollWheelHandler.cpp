/*
 * Remembers the pointer from motion events, because a press brings no coordinates, and tests it
 * against the viewport when a wheel notch arrives as a press.
 */
#include "ui/ScrollWheelHandler.h"

#include "ui/BWScrollArrow.h"
#include "ui/BWScrollbar.h"
#include "ui/Scrollable.h"

namespace {

// Arrow steps per wheel notch.
constexpr int kWheelSteps = 2;

} // namespace

bool ScrollWheelHandler::mouseMove(Application*, int x, int y, int, int) {
    m_pointer = Vector3(static_cast<float>(x), static_cast<float>(y), 1);
    return false;
}

bool ScrollWheelHandler::mouseDown(Application* app, int mask, int) {
    if (m_scrollable == nullptr || m_scrollable->getBar() == nullptr) {
        return false;
    }
    const Vector3& vp = m_scrollable->getViewportPosition();
    // Half-open on both axes: with vp.x 10 and a width of 100, x 10 is inside and x 110 is not.
    const bool inside =
        vp.x <= m_pointer.x && m_pointer.x < vp.x + m_scrollable->getViewportWidth() &&
        vp.y <= m_pointer.y && m_pointer.y < vp.y + m_scrollable->getViewportHeight();
    if (!inside) {
        return false;
    }
    BWScrollbar* bar = m_scrollable->getBar();
    // Any mask other than 16 or 8 steps nothing.
    if (mask == 16) {
        bar->getDownArrow()->step(app, kWheelSteps);
    } else if (mask == 8) {
        bar->getUpArrow()->step(app, kWheelSteps);
    }
    return false;
}
