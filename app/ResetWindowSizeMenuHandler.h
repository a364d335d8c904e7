#pragma once

// A "Window" menu command: 800 x 600 in a window. Shared by every screen's bar. Chosen from a
// menu (during the event poll) the change is applied once the poll is over.

#include "app/MenuHandler.h"

class ResetWindowSizeMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override;
};
