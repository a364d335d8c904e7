#pragma once

// One entry of a menu: a title, an enabled flag and the command it runs when
// chosen. Items are enabled when created. The item holds its handler by
// reference; the menu that lists the item holds the item.

#include "app/MenuHandler.h"
#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"

class AppMenuItem : public RefCounter {
public:
    ~AppMenuItem() override = default;

    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual String getTitle() const = 0;
    virtual void setTitle(const String& title) = 0;

    // Holds handler in place of the old one; null clears it.
    void setHandler(MenuHandler* handler) { m_handler = handler; }
    MenuHandler* getHandler() const { return m_handler.get(); }

private:
    RefPtr<MenuHandler> m_handler;
};
