#pragma once

#include <functional>
#include <memory>

#include <AL/al.h>
#include <AL/alc.h>

#include "core/HashMap.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundStreamer.h"
#include "sound/SoundStreamerFactory.h"

class AssetIO;
struct ALSoundLink;

// The OpenAL sound player: 8 effect sources for positioned effects and one music source fed by
// a queue of 4 stream buffers of 32768 bytes, refilled from update() on the main thread.
//
// Music tracks are opened through the music opener (in the game, the asset package), and
// decoded by the streamer factory registered for the path's extension. A track that cannot be
// played prints one line on stderr and leaves the music stopped.
//
// Without an audio device the player is silent: it prints one line, makes no further audio
// call, and answers every question of the game as a player with sound would, so the game runs
// unchanged.
class ALSoundPlayer : public SoundPlayer {
public:
    // Opens a music path: a new stream with a count of 1 for the caller, or null when there is
    // no such track.
    using MusicOpener = std::function<AssetIO*(const String& path)>;

    static const int kEffectSourceCount = 8;
    static const int kStreamBufferCount = 4;
    static constexpr float kInitialMusicGain = 0.7f;
    static constexpr float kRolloffFactor = 2.0f;
    static constexpr float kReferenceDistance = 0.7f;
    static constexpr float kMaxDistance = 1.0f;

    explicit ALSoundPlayer(MusicOpener openMusic);
    ~ALSoundPlayer() override;

    ALSoundPlayer(const ALSoundPlayer&) = delete;
    ALSoundPlayer& operator=(const ALSoundPlayer&) = delete;

    void registerStreamerFactory(const String& extension, SoundStreamerFactory* factory) override;
    void playSound(Sound* sound, const Vector3& position) override;
    void playMusic(const String& path, bool loop) override;
    void stopMusic() override;
    String getCurrentMusic() const override;
    bool isMusicLooping() const override;
    void update() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPaused() const override { return m_musicPaused; }
    void setEffectsVolume(float gain) override;
    void setEffectsEnabled(bool enabled) override;
    void setMusicVolume(float gain) override;
    void setMusicEnabled(bool enabled) override;
    Sound* createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                       int rate) override;

    // No audio device: nothing is heard and no audio call is made.
    bool isSilent() const { return m_silent; }
    // How often the music queue ran dry because update() came too late.
    int underrunCount() const { return m_underruns; }

    // State for tests and diagnostics.
    bool isMusicPlaying() const { return m_musicPlaying; }
    bool getRequestedLoop() const { return m_requestedLoop; }
    bool isMusicEnabled() const { return m_musicEnabled; }
    bool isEffectsEnabled() const { return m_effectsEnabled; }
    bool hasStreamer() const { return m_streamer.get() != nullptr; }
    ALuint getMusicSource() const { return m_musicSource; }
    ALuint getEffectSource(int index) const { return m_effectSources[index]; }

private:
    bool setUp();
    void tearDownAudio();
    void stopMusicSource();
    bool startTrack(const String& path, bool loop);
    // Fills one stream buffer from the streamer; false when the track has ended.
    bool fillBuffer(ALuint buffer);
    // Fills a buffer; at the end of a looping track rewinds once and tries again.
    bool fillOrRewind(ALuint buffer);
    void recoverUnderrun();

    MusicOpener m_openMusic;
    std::shared_ptr<ALSoundLink> m_link;
    ALuint m_effectSources[kEffectSourceCount] = {};
    ALuint m_musicSource = 0;
    RefPtr<SoundStreamer> m_streamer;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_musicLooping = false;
    ALenum m_streamFormat = AL_FORMAT_STEREO16;
    int m_streamRate = 0;
    ALuint m_streamBuffers[kStreamBufferCount] = {};
    bool m_effectsEnabled = true;
    bool m_musicEnabled = true;
    String m_currentMusic;
    bool m_requestedLoop = false;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    HashMap<String, RefPtr<SoundStreamerFactory>> m_factories;
    bool m_silent = false;
    int m_underruns = 0;
};
