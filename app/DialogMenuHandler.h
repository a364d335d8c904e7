#pragma once

// A command that shows a window of its own (a help window, an about box) and
// can take it down again: the screen whose bar holds it hides the window
// when the screen is left, so that nothing of it outlives the screen.

#include "app/MenuHandler.h"

class DialogMenuHandler : public MenuHandler {
public:
    ~DialogMenuHandler() override = default;

    // Hides the window when it shows; nothing otherwise.
    virtual void hideDialog() = 0;
};
