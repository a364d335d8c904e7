#pragma once
// The main menu's menu bar. It holds the "Window" menu with the four window
// sizes; the player reaches it with F10 or at the top edge of the screen.
// Owned by the main-menu screen; the application holds the bar once it is
// installed, and the next screen's bar replaces it.

#include "core/RefPtr.h"

class AppMenuBar;
class Application;

class MainAppMenu {
public:
    explicit MainAppMenu(Application* app);
    ~MainAppMenu() = default;
    MainAppMenu(const MainAppMenu&) = delete;
    MainAppMenu& operator=(const MainAppMenu&) = delete;

    // Null when the application makes no bars.
    AppMenuBar* getMenuBar() const { return m_bar.get(); }

private:
    RefPtr<AppMenuBar> m_bar;
};
