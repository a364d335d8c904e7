/*
 * Builds the Timer submenu: one item for each limit, with its own command holding the minutes,
 * then the item that cancels. The caller gets the submenu as a counted reference and has to place
 * it in the bar itself.
 */
#include "gameview/TimerMenu.h"

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "gameview/ClearTimerMenuHandler.h"
#include "gameview/SetTimerMenuHandler.h"

#include <cstdint>

RefPtr<AppSubMenu> makeTimerMenu(AppMenuBar* bar, bool cancelApart) {
    const RefPtr<AppSubMenu> timer = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
    timer->setTitle(String("Timer"));
    const auto add = [bar, &timer](const char* title, MenuHandler* command) {
        // Adopting takes over the reference from creation. Both locals let go when add returns, so
        // the item and the menu must hold their own.
        const RefPtr<MenuHandler> held = RefPtr<MenuHandler>::adopt(command);
        const RefPtr<AppMenuItem> item = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
        item->setTitle(String(title));
        item->setHandler(held.get());
        timer->addItem(item.get());
    };
    const struct {
        const char* title;
        int32_t minutes;
    } limits[] = {{"Play for 5 Minutes", 5},   {"Play for 10 Minutes", 10},
                  {"Play for 15 Minutes", 15}, {"Play for 20 Minutes", 20},
                  {"Play for 30 Minutes", 30}, {"Play for 60 Minutes", 60}};
    for (const auto& limit : limits) {
        add(limit.title, new SetTimerMenuHandler(limit.minutes));
    }
    if (cancelApart) {
        timer->addSeparator();
    }
    add("Cancel Time Limit", new ClearTimerMenuHandler);
    return timer;
}
