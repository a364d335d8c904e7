#pragma once

#include <cstdint>
#include <memory>

#include <AL/al.h>

#include "sound/Sound.h"

struct ALSoundLink;

// A sound effect held as 16-bit samples until finishLoad uploads them into an OpenAL buffer on
// the main thread; then the samples are freed. Made by ALSoundPlayer::createSound, possibly on
// the loader thread, so the constructor makes no AL call. The destructor takes its buffer off
// every effect source still holding it before deleting it; once the player is gone it only frees
// memory.
class ALSound : public Sound {
public:
    ALSound(std::shared_ptr<ALSoundLink> link, std::unique_ptr<int16_t[]> pcm, int byteCount,
            int channels, int rate);
    ~ALSound() override;

    ALSound(const ALSound&) = delete;
    ALSound& operator=(const ALSound&) = delete;

    // Uploads the samples (1 or 2 channels; anything else is a precondition failure). With a
    // silent player the samples are freed and the buffer stays 0.
    void finishLoad() override;
    // The OpenAL buffer name, 0 until uploaded.
    ALuint getBuffer() const { return m_buffer; }
    // True while the samples are still held in memory.
    bool hasSamples() const { return m_pcm != nullptr; }
    int getByteCount() const { return m_byteCount; }

private:
    std::shared_ptr<ALSoundLink> m_link;
    ALuint m_buffer = 0;
    std::unique_ptr<int16_t[]> m_pcm;
    int m_byteCount;
    int m_channels;
    int m_rate;
};
