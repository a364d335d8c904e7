#pragma once

// The menu bar the game draws inside its own window (there is no system menu
// bar to put it in): the model of the bar's menus in order. The application
// holds the installed bar; the MenuBarOverlay shows it.

#include <vector>

#include "app/AppMenuBar.h"
#include "app/AppSubMenu.h"
#include "core/RefPtr.h"

class OverlayMenuBar : public AppMenuBar {
public:
    void addSubMenu(AppSubMenu* menu) override;
    AppMenuItem* createMenuItem() override;
    AppSubMenu* createSubMenu() override;

    const std::vector<RefPtr<AppSubMenu>>& getMenus() const { return m_menus; }

private:
    std::vector<RefPtr<AppSubMenu>> m_menus;
};
