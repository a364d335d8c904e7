#pragma once
// The theme's sounds for headless tests: every slot holds its own stand-in
// sound that names the slot (SlotSound), so a recording sound player can tell
// which slot was played. A real Theme loads its groups from the asset
// package, so games in tests look their sounds up here instead.

#include "assets/ThemeAssetTable.h"
#include "core/RefPtr.h"
#include "game/SoundLookup.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <vector>

class FakeTheme : public SoundLookup {
public:
    static constexpr int kSlots = kThemeSlotCount;

    FakeTheme();
    Sound* soundForSlot(int slot) const override;

private:
    std::vector<RefPtr<SlotSound>> m_sounds;
};
