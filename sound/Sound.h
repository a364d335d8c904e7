#pragma once

#include "core/Asset.h"

// A sound effect: an asset of kind 1 that the sound player can play at a position. It has no
// operations of its own; the player that made it (SoundPlayer::createSound) knows what it holds.
// Reference-counted; the asset manager's groups hold it while loaded.
class Sound : public Asset {
public:
    Sound() : Asset(kKindSound) {}
    ~Sound() override = default;
};
