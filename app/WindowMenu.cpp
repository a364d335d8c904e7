/*
 * Builds the window-size menu from a table that pairs each title with a newly made handler, each
 * of which forwards to one Application call. Three handler classes sit in the unnamed namespace,
 * which keeps them distinct from global classes of the same names elsewhere in the program. The
 * medium one is declared in the header, so it is defined outside that namespace.
 */
#include "app/WindowMenu.h"

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/Application.h"

namespace {

// 800 x 600 in a window.
class ResetWindowSizeMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override { app->resetWindowSize(); }
};

// 1280 x 960 in a window.
class ResetLargeWindowSizeMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override { app->resetLargeWindowSize(); }
};

// Full screen on the window's monitor.
class SetFullScreenWindowSizeMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override { app->setFullScreenWindowSize(); }
};

} // namespace

void ResetMedWindowSizeMenuHandler::selected(Application* app) {
    app->resetMedWindowSize();
}

RefPtr<AppSubMenu> makeWindowMenu(AppMenuBar* bar) {
    const RefPtr<AppSubMenu> window = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
    window->setTitle(String("Window"));
    const struct {
        const char* title;
        RefPtr<MenuHandler> handler;
    } commands[] = {
        {"Reset to Small Size", RefPtr<MenuHandler>::adopt(new ResetWindowSizeMenuHandler())},
        {"Reset to Medium Size", RefPtr<MenuHandler>::adopt(new ResetMedWindowSizeMenuHandler())},
        {"Reset to Large Size", RefPtr<MenuHandler>::adopt(new ResetLargeWindowSizeMenuHandler())},
        {"Set to Full Screen",
         RefPtr<MenuHandler>::adopt(new SetFullScreenWindowSizeMenuHandler())},
    };
    // Items are added in table order, so reordering the rows reorders the menu.
    for (const auto& command : commands) {
        const RefPtr<AppMenuItem> item = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
        item->setTitle(String(command.title));
        item->setHandler(command.handler.get());
        window->addItem(item.get());
    }
    return window;
}
