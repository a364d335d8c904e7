#include "ui/BWPanel.h"

#include <algorithm>

#include "graphics/Graphics.h"

bool BWPanel::draw(Application* app, Graphics* graphics) {
    const RefPtr<BWPanel> self(this);
    const std::vector<RefPtr<BWControl>> snapshot = m_controls;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        BWControl* control = it->get();
        if (!control->isVisible()) {
            continue;
        }
        graphics->pushMatrix();
        graphics->translate(control->getPosition());
        control->draw(app, graphics);
        graphics->popMatrix();
    }
    return false;
}

bool BWPanel::keyDown(Application*, int, char, int) {
    return m_modal;
}

bool BWPanel::keyUp(Application*, int, char, int) {
    return m_modal;
}

bool BWPanel::mouseDown(Application* app, int mask, int) {
    const RefPtr<BWPanel> self(this);
    bool result = m_modal;
    m_buttons |= mask;
    if (m_hovered != nullptr) {
        const RefPtr<BWControl> control(m_hovered);
        control->mouseDown(app, mask);
        result = true;
    }
    m_pressed = m_hovered;
    return result;
}

bool BWPanel::mouseUp(Application* app, int mask, int) {
    const RefPtr<BWPanel> self(this);
    bool result = m_modal;
    if (m_hovered != nullptr) {
        const RefPtr<BWControl> control(m_hovered);
        control->mouseUp(app, mask);
        result = true;
    }
    if (m_pressed != nullptr && m_pressed == m_hovered && (m_buttons & mask) != 0) {
        const RefPtr<BWControl> control(m_pressed);
        control->click(app, mask);
        result = true;
    }
    m_buttons &= ~mask;
    m_pressed = nullptr;
    return result;
}

bool BWPanel::mouseMove(Application* app, int x, int y, int, int) {
    const RefPtr<BWPanel> self(this);
    RefPtr<BWControl> hit(controlAt(x, y));
    if (hit.get() != m_hovered) {
        if (m_hovered != nullptr) {
            const RefPtr<BWControl> old(m_hovered);
            old->mouseLeave(app);
            // A leave handler may have taken the new control out of the panel.
            if (hit && !contains(hit.get())) {
                hit = nullptr;
            }
        }
        m_hovered = hit.get();
        if (!hit) {
            return m_modal;
        }
        hit->mouseEnter(app);
    }
    if (m_hovered != nullptr) {
        const RefPtr<BWControl> control(m_hovered);
        const Vector3& p = control->getPosition();
        const Vector3& a = control->getAnchor();
        const int lx = static_cast<int>(static_cast<float>(x) - (p.x - a.x));
        const int ly = static_cast<int>(static_cast<float>(y) - (p.y - a.y));
        control->mouseMove(app, lx, ly);
    }
    return m_modal;
}

void BWPanel::addControl(BWControl* control) {
    m_controls.insert(m_controls.begin(), RefPtr<BWControl>(control));
}

void BWPanel::removeControl(BWControl* control) {
    if (m_hovered == control) {
        m_hovered = nullptr;
    }
    if (m_pressed == control) {
        m_pressed = nullptr;
    }
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
}

BWControl* BWPanel::controlAt(int x, int y) const {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    for (const RefPtr<BWControl>& control : m_controls) {
        if (!control->isVisible()) {
            continue;
        }
        const float left = control->getPosition().x - control->getAnchor().x;
        const float top = control->getPosition().y - control->getAnchor().y;
        if (left <= fx && fx < left + control->getWidth() && top <= fy &&
            fy < top + control->getHeight()) {
            return control.get();
        }
    }
    return nullptr;
}

bool BWPanel::contains(const BWControl* control) const {
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [control](const RefPtr<BWControl>& c) { return c.get() == control; });
}
