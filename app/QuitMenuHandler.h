#pragma once

// The command behind "Exit" and "Quit": ends the main loop after the current
// iteration.

#include "app/MenuHandler.h"

class QuitMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override;
};
