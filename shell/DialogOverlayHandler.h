#pragma once

// Shown behind an open file panel: dims the whole picture to half and takes
// every key, button and motion, so the screen behind cannot be worked while
// the panel is up. Held by the application while the panel is open.

#include "app/DrawHandler.h"
#include "app/InputHandler.h"

class DialogOverlayHandler : public DrawHandler, public InputHandler {
public:
    bool draw(Application* app, Graphics* graphics) override;
    bool keyDown(Application* app, int key, char unicode, int modifiers) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseDown(Application* app, int buttonMask, int modifiers) override;
    bool mouseUp(Application* app, int buttonMask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
};
