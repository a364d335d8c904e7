/*
 * Keeps at most one wheel handler registered for the area, and on destruction detaches it and
 * unbinds the bar, so that neither still points at the dead area.
 */
#include "ui/Scrollable.h"

#include "app/Application.h"
#include "ui/BWScrollbar.h"
#include "ui/ScrollWheelHandler.h"

Scrollable::Scrollable(Application* app, const Vector3& viewportPosition, float width, float height)
    : m_viewportHeight(height), m_viewportWidth(width), m_viewportPosition(viewportPosition),
      m_app(app) {}

Scrollable::~Scrollable() {
    disableWheel();
    if (m_bar != nullptr) {
        m_bar->setTarget(nullptr);
    }
}

void Scrollable::enableWheel() {
    // Without this, a second call would overwrite the area's only pointer to the first handler and
    // leave that one registered.
    disableWheel();
    m_wheelHandler = RefPtr<ScrollWheelHandler>::adopt(new ScrollWheelHandler(this));
    m_app->addInputHandler(m_wheelHandler.get());
}

void Scrollable::disableWheel() {
    if (!m_wheelHandler) {
        return;
    }
    // A dispatch walk may still hold the handler; it must not reach back here.
    m_wheelHandler->detach();
    m_app->removeInputHandler(m_wheelHandler.get());
    m_wheelHandler = nullptr;
}
