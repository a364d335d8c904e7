#pragma once

// The "Window" menu that every screen's bar carries: four commands, one per
// window size, and the menu that lists them. Chosen from a menu (during the
// event poll) a size change is applied once the poll is over. Only the
// medium size's command is shown here, for the bar's tests to put in a menu
// of their own; the other three live with the menu.

#include "app/MenuHandler.h"
#include "core/RefPtr.h"

class AppMenuBar;
class AppSubMenu;

// 1040 x 780 in a window.
class ResetMedWindowSizeMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override;
};

// A new "Window" menu made by bar, holding "Reset to Small Size", "Reset to
// Medium Size", "Reset to Large Size" and "Set to Full Screen" in that order.
RefPtr<AppSubMenu> makeWindowMenu(AppMenuBar* bar);
