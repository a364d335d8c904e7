#pragma once

// Drags a scroll bar's ball by the pointer's relative motion from a left
// press on the bar to the next button release anywhere; it then removes
// itself. It consumes nothing, and holds the bar so that the drag can outlive
// the bar's panel.

#include "app/InputHandler.h"
#include "core/RefPtr.h"

class BWScrollbar;

class ScrollInputHandler : public InputHandler {
public:
    explicit ScrollInputHandler(BWScrollbar* bar);
    ~ScrollInputHandler() override;

    bool mouseUp(Application* app, int mask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;

private:
    RefPtr<BWScrollbar> m_bar;
};
