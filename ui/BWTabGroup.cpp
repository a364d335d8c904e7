/*
 * Passes a selection on to every tab in the list, whatever its current state, so each fires its
 * changes again.
 */
#include "ui/BWTabGroup.h"

#include "ui/BWTab.h"

void BWTabGroup::addTab(BWTab* tab, const Vector3& position) {
    tab->setPosition(position);
    tab->setGroup(this);
    m_tabs.push_back(tab);
}

void BWTabGroup::select(BWTab* tab) {
    tab->select();
    for (BWTab* other : m_tabs) {
        if (other != tab) {
            other->deselect();
        }
    }
}

// Works in list order; a name that no tab has deselects them all.
void BWTabGroup::selectByName(const String& name) {
    for (BWTab* tab : m_tabs) {
        if (tab->getLabel() == name) {
            tab->select();
        } else {
            tab->deselect();
        }
    }
}
