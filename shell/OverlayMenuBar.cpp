/*
 * Keeps the bar's menus in the order they were added and makes the matching item and submenu
 * objects.
 */
#include "shell/OverlayMenuBar.h"

#include "shell/OverlayMenuItem.h"
#include "shell/OverlaySubMenu.h"

void OverlayMenuBar::addSubMenu(AppSubMenu* menu) {
    // A null menu is ignored, so m_menus never holds one.
    if (menu != nullptr) {
        m_menus.push_back(RefPtr<AppSubMenu>(menu));
    }
}

AppMenuItem* OverlayMenuBar::createMenuItem() {
    return new OverlayMenuItem();
}

AppSubMenu* OverlayMenuBar::createSubMenu() {
    return new OverlaySubMenu();
}
