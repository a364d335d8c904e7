#include "frontend/MainAppMenu.h"

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/Application.h"
#include "app/ResetLargeWindowSizeMenuHandler.h"
#include "app/ResetMedWindowSizeMenuHandler.h"
#include "app/ResetWindowSizeMenuHandler.h"
#include "app/SetFullScreenWindowSizeMenuHandler.h"

namespace {

RefPtr<AppMenuItem> makeItem(AppMenuBar* bar, const char* title, MenuHandler* handler) {
    RefPtr<AppMenuItem> item = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
    item->setTitle(String(title));
    item->setHandler(handler);
    handler->release();
    return item;
}

} // namespace

MainAppMenu::MainAppMenu(Application* app, MainMenuState* screen) : m_screen(screen) {
    m_bar = RefPtr<AppMenuBar>::adopt(app->createMenuBar());
    if (!m_bar) {
        return;
    }
    RefPtr<AppSubMenu> window = RefPtr<AppSubMenu>::adopt(m_bar->createSubMenu());
    window->setTitle(String("Window"));
    RefPtr<AppMenuItem> items[] = {
        makeItem(m_bar.get(), "Reset to Small Size", new ResetWindowSizeMenuHandler()),
        makeItem(m_bar.get(), "Reset to Medium Size", new ResetMedWindowSizeMenuHandler()),
        makeItem(m_bar.get(), "Reset to Large Size", new ResetLargeWindowSizeMenuHandler()),
        makeItem(m_bar.get(), "Set to Full Screen", new SetFullScreenWindowSizeMenuHandler()),
    };
    for (const RefPtr<AppMenuItem>& item : items) {
        window->addItem(item.get());
    }
    m_bar->addSubMenu(window.get());
}
