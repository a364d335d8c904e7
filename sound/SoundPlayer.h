#pragma once

#include <cstdint>
#include <memory>

#include "core/String.h"
#include "core/Vector3.h"

class Sound;
class SoundStreamerFactory;

// Plays short effects from memory and streams one music track at a time. Owned by the
// application (not reference-counted) and used on the main thread, except createSound, which
// the asset loader thread calls. Gains run from 0 to 1. update() must run once per frame while
// music plays: it keeps the music's buffer queue filled.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Music files whose extension (text after the last ".") matches use this factory; a later
    // registration replaces an earlier one. The player takes its own reference.
    virtual void registerStreamerFactory(const String& extension,
                                         SoundStreamerFactory* factory) = 0;
    // Plays the effect at a position; nothing for a null sound or while effects are disabled.
    // When all effect sources are busy the effect is dropped.
    virtual void playSound(Sound* sound, const Vector3& position) = 0;
    // Starts the track (a package path) from its beginning. While music is disabled it is only
    // remembered. A track that cannot be played leaves the music stopped.
    virtual void playMusic(const String& path, bool loop) = 0;
    // Stops the music and forgets the track.
    virtual void stopMusic() = 0;
    virtual String getCurrentMusic() const = 0;
    virtual bool isMusicLooping() const = 0;
    virtual void update() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Whether the track is held by pauseMusic (until resumeMusic, stopMusic or the next track).
    virtual bool isMusicPaused() const = 0;
    virtual void setEffectsVolume(float gain) = 0;
    virtual void setEffectsEnabled(bool enabled) = 0;
    virtual void setMusicVolume(float gain) = 0;
    virtual void setMusicEnabled(bool enabled) = 0;
    // Wraps decoded 16-bit samples (byteCount bytes) in a new sound with a count of 1 for the
    // caller; the sound takes the samples. Makes no audio-library call, so the loader thread
    // may call it; the upload happens in the sound's finishLoad on the main thread.
    virtual Sound* createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                               int rate) = 0;
};
