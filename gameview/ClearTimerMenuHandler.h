#pragma once
// The command behind "Cancel Time Limit", in the game's bar and in the main
// menu's: no play-time limit any more.

#include "app/MenuHandler.h"

class ClearTimerMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override;
};
