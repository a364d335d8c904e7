#pragma once
// Where the game finds the sound of a theme slot. The game asks the
// application's theme unless a lookup is set; a headless run sets one that
// hands out stand-in sounds, since a real theme needs the asset package
// loaded. Not owned by the game.

class Sound;

class SoundLookup {
public:
    virtual ~SoundLookup() = default;
    // Null when the slot has no sound.
    virtual Sound* soundForSlot(int slot) const = 0;
};
