/*
 * Creates the overlay menus and items, and keeps added menus in order by reference, ignoring null.
 */
#include "app/OverlayMenuBar.h"

#include "app/OverlayMenuItem.h"
#include "app/OverlaySubMenu.h"

void OverlayMenuBar::addSubMenu(AppSubMenu* menu) {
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
