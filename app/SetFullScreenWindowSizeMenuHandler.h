#pragma once

// A "Window" menu command: full screen on the window's monitor. Shared by every screen's bar.
// Chosen from a menu (during the event poll) the change is applied once the poll is over.

#include "app/MenuHandler.h"

class SetFullScreenWindowSizeMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override;
};
