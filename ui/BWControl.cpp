/*
 * Delivers the pointer and change events of a control to its attached handlers. The event methods
 * reduce their call to an event kind and a mask and pass it to dispatch, which calls the matching
 * method on each handler in the order they were attached. Handler calls run synchronously, so the
 * caller regains control after the last one returns.
 */
#include "ui/BWControl.h"

#include <algorithm>

namespace {

// The mask is compared as a whole, not bit by bit: 8 is a wheel mask, but 9 (8 with 1) is not and
// would be dispatched.
bool isWheel(int mask) {
    return mask == 8 || mask == 16;
}

} // namespace

void BWControl::setSize(float width, float height) {
    m_width = width;
    m_height = height;
}

void BWControl::mouseEnter(Application* app) {
    dispatch(Event::Enter, app, 0);
}

void BWControl::mouseLeave(Application* app) {
    dispatch(Event::Leave, app, 0);
}

void BWControl::click(Application* app, int mask) {
    if (!isWheel(mask)) {
        dispatch(Event::Click, app, mask);
    }
}

void BWControl::mouseDown(Application* app, int mask) {
    if (!isWheel(mask)) {
        dispatch(Event::Down, app, mask);
    }
}

void BWControl::mouseUp(Application* app, int mask) {
    if (!isWheel(mask)) {
        dispatch(Event::Up, app, mask);
    }
}

void BWControl::mouseMove(Application* app, int x, int y) {
    (void)app, (void)x, (void)y;
}

void BWControl::fireChange() {
    dispatch(Event::Change, nullptr, 0);
}

void BWControl::addEventHandler(BWEventHandler* handler) {
    m_handlers.emplace_back(handler);
}

// A handler that was never attached leaves the list as it is.
void BWControl::removeEventHandler(BWEventHandler* handler) {
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

void BWControl::clearEventHandlers() {
    m_handlers.clear();
}

void BWControl::centreHorizontallyOn(const BWControl& other) {
    m_position.x =
        other.m_position.x + other.m_anchor.x + other.m_width * 0.5f - m_width * 0.5f - m_anchor.x;
}

void BWControl::dispatch(Event event, Application* app, int mask) {
    // A handler may remove itself, another handler or the control itself; the
    // walk runs over its own references so nothing it touches is freed under it.
    const RefPtr<BWControl> self(this);
    // Since the walk uses this copy, a handler attached during an event first hears the next one,
    // and a handler removed during it still receives the current one.
    const std::vector<RefPtr<BWEventHandler>> snapshot = m_handlers;
    for (const RefPtr<BWEventHandler>& handler : snapshot) {
        switch (event) {
        case Event::Enter:
            handler->onMouseEnter(app);
            break;
        case Event::Leave:
            handler->onMouseLeave(app);
            break;
        case Event::Down:
            handler->onMouseDown(app, mask);
            break;
        case Event::Up:
            handler->onMouseUp(app, mask);
            break;
        case Event::Click:
            handler->onClick(app, mask);
            break;
        case Event::Change:
            handler->onChange();
            break;
        }
    }
}
