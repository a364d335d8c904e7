/*
 * Moves one sound's samples from memory into an OpenAL buffer and later gives that buffer back.
 * Whatever calls OpenAL here first takes the link's lock and checks m_alive, because the player
 * may already have destroyed the context.
 */
#include "sound/ALSound.h"

#include "core/Precondition.h"
#include "sound/ALSoundLink.h"

#include <utility>

ALSound::ALSound(std::shared_ptr<ALSoundLink> link, std::unique_ptr<int16_t[]> pcm, int byteCount,
                 int channels, int rate)
    : m_link(std::move(link)), m_pcm(std::move(pcm)), m_byteCount(byteCount), m_channels(channels),
      m_rate(rate) {}

ALSound::~ALSound() {
    if (m_buffer == 0) {
        return;
    }
    // Held to the end of the destructor, so the player cannot tear the audio down between the
    // check of m_alive and the last AL call.
    std::lock_guard<std::mutex> guard(m_link->m_lock);
    // Once the player is gone it has deleted every buffer, and there is no context to call.
    if (!m_link->m_alive) {
        return;
    }
    // A buffer still attached to a source cannot be deleted.
    for (const ALuint source : m_link->m_effectSources) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) == m_buffer) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &m_buffer);
    // A name left in the set would be deleted a second time by the player's teardown.
    m_link->m_liveBuffers.erase(m_buffer);
    alGetError();
}

void ALSound::finishLoad() {
    std::lock_guard<std::mutex> guard(m_link->m_lock);
    if (!m_link->m_alive || m_buffer != 0) {
        m_pcm.reset();
        return;
    }
    bloopRequire(m_channels == 1 || m_channels == 2, "a sound has 1 or 2 channels");
    // Clears any older error, which the check after alGenBuffers would otherwise take for its own.
    alGetError();
    alGenBuffers(1, &m_buffer);
    if (alGetError() != AL_NO_ERROR) {
        m_buffer = 0;
        m_pcm.reset();
        return;
    }
    alBufferData(m_buffer, m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_pcm.get(),
                 m_byteCount, m_rate);
    alGetError();
    m_link->m_liveBuffers.insert(m_buffer);
    // alBufferData has copied the samples, so they are no longer needed.
    m_pcm.reset();
}
