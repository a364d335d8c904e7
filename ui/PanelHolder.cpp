/*
 * Moves a panel on and off the application's draw and input lists, with m_shown making repeated
 * calls do nothing; the virtual steps let a holder add its own work between.
 */
#include "ui/PanelHolder.h"

#include "app/Application.h"
#include "ui/BWPanel.h"

void PanelHolder::show() {
    if (m_shown) {
        return;
    }
    // Set before the steps, so a show called from within one returns at once.
    m_shown = true;
    beforeJoin();
    joinLists();
    afterJoin();
    if (m_redraw == Redraw::kAsk) {
        m_app->requestRedraw();
    }
    traceShown();
}

void PanelHolder::hide() {
    if (!m_shown) {
        return;
    }
    leaveLists();
    afterLeave();
    m_shown = false;
    if (m_redraw == Redraw::kAsk) {
        m_app->requestRedraw();
    }
}

void PanelHolder::takeOffLists() {
    if (!m_shown) {
        return;
    }
    leaveLists();
    m_shown = false;
}

void PanelHolder::joinLists() {
    m_app->addDrawHandler(m_panel);
    m_app->addInputHandler(m_panel);
}

void PanelHolder::leaveLists() {
    m_app->removeDrawHandler(m_panel);
    m_app->removeInputHandler(m_panel);
}
