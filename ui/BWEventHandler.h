#pragma once

// A callback object attached to a control: the control calls it when the
// pointer enters or leaves, a button goes down or up, a click completes or its
// value changes. Every operation is empty by default, so a handler overrides
// only what it needs. The control that fired is not passed; a handler that
// needs it keeps its own pointer. Button masks: 1 left, 2 right, 4 middle,
// 8 wheel up, 16 wheel down.

#include "core/RefCounter.h"

class Application;

class BWEventHandler : public virtual RefCounter {
public:
    ~BWEventHandler() override = default;

    virtual void onMouseEnter(Application* app) { (void)app; }
    virtual void onMouseLeave(Application* app) { (void)app; }
    virtual void onMouseDown(Application* app, int mask) { (void)app, (void)mask; }
    virtual void onMouseUp(Application* app, int mask) { (void)app, (void)mask; }
    virtual void onClick(Application* app, int mask) { (void)app, (void)mask; }
    virtual void onChange() {}
};
