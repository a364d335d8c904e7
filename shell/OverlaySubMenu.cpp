/*
 * Builds a menu as two records: the display entries, and the lists that hold its items and nested
 * menus. Adding an item or menu appends to both, while a separator goes to the entries alone.
 */
#include "shell/OverlaySubMenu.h"

void OverlaySubMenu::addItem(AppMenuItem* item) {
    if (item == nullptr) {
        return;
    }
    m_items.push_back(RefPtr<AppMenuItem>(item));
    Entry entry;
    entry.kind = Entry::kItem;
    entry.item = item;
    m_entries.push_back(entry);
}

void OverlaySubMenu::addSubMenu(AppSubMenu* menu) {
    if (menu == nullptr) {
        return;
    }
    m_subMenus.push_back(RefPtr<AppSubMenu>(menu));
    Entry entry;
    entry.kind = Entry::kSubMenu;
    entry.subMenu = menu;
    m_entries.push_back(entry);
}

void OverlaySubMenu::addSeparator() {
    // A default Entry is already a separator with both pointers null.
    m_entries.push_back(Entry());
}

void OverlaySubMenu::insertItem(AppMenuItem* item, int index) {
    if (item == nullptr) {
        return;
    }
    // Past the end lands at the end, and a negative index at the top, rather
    // than outside the list.
    const int count = static_cast<int>(m_entries.size());
    // Separators and nested menus count as positions: with 3 entries, index 7 becomes 3 and -2
    // becomes 0.
    const int at = index < 0 ? 0 : (index > count ? count : index);
    // Still appended, so m_items can differ in order from the entries.
    m_items.push_back(RefPtr<AppMenuItem>(item));
    Entry entry;
    entry.kind = Entry::kItem;
    entry.item = item;
    m_entries.insert(m_entries.begin() + at, entry);
}
