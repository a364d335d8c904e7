/*
 * Makes one sound per slot in slot order, so the slot number is the index; others get null.
 */
#include "tests/support/FakeTheme.h"

#include <cstddef>

FakeTheme::FakeTheme() {
    for (int slot = 0; slot < kSlots; ++slot) {
        m_sounds.push_back(RefPtr<SlotSound>::adopt(new SlotSound(slot)));
    }
}

Sound* FakeTheme::soundForSlot(int slot) const {
    if (slot < 0 || slot >= kSlots) {
        return nullptr;
    }
    return m_sounds[static_cast<size_t>(slot)].get();
}
