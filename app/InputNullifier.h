#pragma once

// An input handler that swallows every key, button and motion event, so that
// a screen placed in front (the loading screen, a modal box) hides everything
// behind it from input. Focus changes still reach every handler.

#include "app/InputHandler.h"

class InputNullifier : public InputHandler {
public:
    bool keyDown(Application* app, int key, char unicode, int modifiers) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseDown(Application* app, int buttonMask, int modifiers) override;
    bool mouseUp(Application* app, int buttonMask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
};
