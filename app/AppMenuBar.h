#pragma once

// The menus of one screen, in the order they stand in the bar. A screen makes
// an empty bar with Application::createMenuBar, fills it and installs it with
// Application::setMenuBar; installing the next bar releases this one and with
// it every menu, item and handler it holds.

#include "core/RefCounter.h"

class AppMenuItem;
class AppSubMenu;

class AppMenuBar : public virtual RefCounter {
public:
    // Appends menu, keeping a reference.
    virtual void addSubMenu(AppSubMenu* menu) = 0;
    // A new enabled item without title or command; one reference for the caller.
    virtual AppMenuItem* createMenuItem() = 0;
    // A new untitled menu; one reference for the caller.
    virtual AppSubMenu* createSubMenu() = 0;
    ~AppMenuBar() override = default;
};
