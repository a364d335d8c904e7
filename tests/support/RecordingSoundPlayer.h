#pragma once
// A sound player for headless tests: it plays nothing and records every
// effect it is asked to play as (theme slot, pan). Sounds made by the fake
// theme carry their slot (SlotSound); any other sound records slot -1. The
// music is only remembered: its track, looping and paused flags.

#include "sound/Sound.h"
#include "sound/SoundPlayer.h"

#include <string>
#include <vector>

class SlotSound : public Sound {
public:
    explicit SlotSound(int slot) : m_slot(slot) {}
    void finishLoad() override {}
    int getSlot() const { return m_slot; }

private:
    int m_slot;
};

class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Played {
        int slot;
        float pan;
    };

    void registerStreamerFactory(const String&, SoundStreamerFactory*) override {}
    void playSound(Sound* sound, const Vector3& position) override;
    void playMusic(const String& path, bool loop) override;
    void stopMusic() override;
    String getCurrentMusic() const override { return m_music; }
    bool isMusicLooping() const override { return m_loop; }
    void update() override {}
    // Only a track that is set can be paused, as in the real player.
    void pauseMusic() override { m_paused = m_music.length() != 0; }
    void resumeMusic() override { m_paused = false; }
    bool isMusicPaused() const override { return m_paused; }
    void setEffectsVolume(float) override {}
    void setEffectsEnabled(bool enabled) override { m_effects = enabled; }
    void setMusicVolume(float) override {}
    void setMusicEnabled(bool) override {}
    Sound* createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                       int rate) override;

    const std::vector<Played>& getPlayed() const { return m_played; }
    // How often a track was started.
    int getMusicStarts() const { return m_musicStarts; }
    void clear() { m_played.clear(); }
    // "slot@pan" entries separated by blanks, pan printed with %g.
    std::string describe() const;
    int countOf(int slot) const;

private:
    std::vector<Played> m_played;
    String m_music;
    bool m_loop = false;
    bool m_paused = false;
    int m_musicStarts = 0;
    bool m_effects = true;
};
