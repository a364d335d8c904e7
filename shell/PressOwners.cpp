/*
 * Keeps one slot per button, filled by a press and emptied by its release; a second press before
 * the release overwrites the first.
 */
#include "shell/PressOwners.h"

#include "app/InputHandler.h"

PressOwners::Entry* PressOwners::entryFor(int buttonMask) {
    for (size_t bit = 0; bit < kButtons; ++bit) {
        // Mask 4 gives slot 2; 0, 32 or a combined mask such as 3 matches none.
        if (buttonMask == (1 << bit)) {
            return &m_entries[bit];
        }
    }
    return nullptr;
}

void PressOwners::pressed(int buttonMask, Taker taker, InputHandler* handler) {
    Entry* entry = entryFor(buttonMask);
    if (entry == nullptr) {
        return;
    }
    entry->taker = taker;
    entry->handler = taker == kHandler ? handler : nullptr;
}

PressOwners::Taker PressOwners::released(int buttonMask, RefPtr<InputHandler>& handler) {
    // Emptied before the lookup, so an unknown mask hands back null and the swap below leaves the
    // slot without a reference.
    handler = nullptr;
    Entry* entry = entryFor(buttonMask);
    if (entry == nullptr) {
        return kNobody;
    }
    const Taker taker = entry->taker;
    handler.swap(entry->handler);
    entry->taker = kNobody;
    return taker;
}

void PressOwners::clear() {
    for (Entry& entry : m_entries) {
        entry.taker = kNobody;
        entry.handler = nullptr;
    }
}
