#pragma once

// The command behind "Hide": iconifies the game's window.

#include "app/MenuHandler.h"

class HideMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override;
};
