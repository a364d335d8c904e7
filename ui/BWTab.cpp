/*
 * Switches a set of panel controls on and off together. A click on an unselected tab goes to the
 * group, which calls back select here and deselect on the other tabs; both end in setShown.
 */
#include "ui/BWTab.h"

#include <algorithm>

#include "app/Application.h"
#include "core/Precondition.h"
#include "ui/BWPanel.h"
#include "ui/BWTabGroup.h"

void BWTab::click(Application* app, int mask) {
    const RefPtr<BWControl> self(this);
    BWControl::click(app, mask);
    // Tested after the base click, so a tab that its own click handlers have already selected is
    // not selected twice.
    if (!m_selected) {
        bloopRequire(m_group != nullptr, "tab clicked before it is in a group");
        m_group->select(this);
        app->requestRedraw();
    }
}

void BWTab::draw(Application*, Graphics*) {}

void BWTab::addContent(BWControl* control) {
    bloopRequire(m_panel != nullptr, "tab given contents before its panel");
    m_contents.push_back(control);
    control->setVisible(false);
    m_panel->addControl(control);
}

void BWTab::removeContent(BWControl* control) {
    m_contents.erase(std::remove(m_contents.begin(), m_contents.end(), control), m_contents.end());
    if (m_panel != nullptr) {
        m_panel->removeControl(control);
    }
}

void BWTab::setShown(bool shown) {
    const RefPtr<BWControl> self(this);
    // Works on a copy because a change handler may add or remove contents. m_selected changes
    // after the loop, so those handlers still see the old state.
    const std::vector<BWControl*> contents = m_contents;
    for (BWControl* control : contents) {
        control->setVisible(shown);
        control->fireChange();
    }
    m_selected = shown;
    fireChange();
}

void BWTab::select() {
    setShown(true);
}

void BWTab::deselect() {
    setShown(false);
}
