#pragma once

// The menu item of the bar the game draws inside its own window: the model
// only, read by the MenuBarOverlay when it draws and hit-tests.

#include "app/AppMenuItem.h"

class OverlayMenuItem : public AppMenuItem {
public:
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    String getTitle() const override { return m_title; }
    void setTitle(const String& title) override { m_title = title; }

private:
    bool m_enabled = true;
    String m_title;
};
