#pragma once

// A titled menu of items, separators and nested menus, shown in a bar or in
// another menu. It holds every item and nested menu it lists by reference.

#include "core/RefCounter.h"
#include "core/String.h"

class AppMenuItem;

class AppSubMenu : public RefCounter {
public:
    ~AppSubMenu() override = default;

    virtual void addItem(AppMenuItem* item) = 0;
    virtual void addSubMenu(AppSubMenu* menu) = 0;
    virtual void addSeparator() = 0;
    virtual String getTitle() const = 0;
    virtual void setTitle(const String& title) = 0;
    // Shows the item at index among the shown entries (separators count as
    // positions), clamped to 0..count; the item list records it last.
    virtual void insertItem(AppMenuItem* item, int index) = 0;
};
