#pragma once

// The command object behind a menu item: selected() runs when the item is
// chosen, on the main thread. isAvailable is asked whenever the item is
// listed: an unavailable item shows greyed and cannot be chosen.

#include "core/RefCounter.h"

class Application;

class MenuHandler : public virtual RefCounter {
public:
    ~MenuHandler() override = default;

    virtual void selected(Application* app) = 0;
    virtual bool isAvailable(Application* /*app*/) { return true; }
};
