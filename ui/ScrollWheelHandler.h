#pragma once

// Turns a wheel notch with the pointer inside a scrolling area's viewport
// into two arrow steps of the bar bound to the area. It never consumes an
// event. The area is not owned; it clears the pointer when it lets go of the
// handler, and the bar is read through the area at every event.

#include "app/InputHandler.h"
#include "core/Vector3.h"

class Scrollable;

class ScrollWheelHandler : public InputHandler {
public:
    explicit ScrollWheelHandler(Scrollable* scrollable) : m_scrollable(scrollable) {}
    ~ScrollWheelHandler() override = default;

    bool mouseDown(Application* app, int mask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;

    void detach() { m_scrollable = nullptr; }

private:
    Vector3 m_pointer; // logical units
    Scrollable* m_scrollable;
};
