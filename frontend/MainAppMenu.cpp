#include "frontend/MainAppMenu.h"

#include "app/AppMenuBar.h"
#include "app/AppSubMenu.h"
#include "app/Application.h"
#include "app/WindowMenu.h"

MainAppMenu::MainAppMenu(Application* app) {
    m_bar = RefPtr<AppMenuBar>::adopt(app->createMenuBar());
    if (!m_bar) {
        return;
    }
    m_bar->addSubMenu(makeWindowMenu(m_bar.get()).get());
}
