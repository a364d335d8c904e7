#pragma once

// A menu of the in-window bar. Besides the lists of items and nested menus
// added (in order of adding) it keeps the display list: what is shown, top to
// bottom, with separators as entries of their own.

#include <vector>

#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "core/RefPtr.h"

class OverlaySubMenu : public AppSubMenu {
public:
    struct Entry {
        enum Kind { kItem, kSubMenu, kSeparator };
        Kind kind = kSeparator;
        RefPtr<AppMenuItem> item;
        RefPtr<AppSubMenu> subMenu;
    };

    void addItem(AppMenuItem* item) override;
    void addSubMenu(AppSubMenu* menu) override;
    void addSeparator() override;
    String getTitle() const override { return m_title; }
    void setTitle(const String& title) override { m_title = title; }
    void insertItem(AppMenuItem* item, int index) override;

    const std::vector<Entry>& getEntries() const { return m_entries; }
    const std::vector<RefPtr<AppMenuItem>>& getItems() const { return m_items; }
    const std::vector<RefPtr<AppSubMenu>>& getSubMenus() const { return m_subMenus; }

private:
    String m_title;
    std::vector<Entry> m_entries;
    std::vector<RefPtr<AppMenuItem>> m_items;
    std::vector<RefPtr<AppSubMenu>> m_subMenus;
};
