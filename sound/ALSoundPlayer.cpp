/*
 * Plays effects on a fixed set of OpenAL sources and streams one music track through a short queue
 * of buffers. startTrack opens a decoder and fills the queue; update has to be called regularly to
 * refill the buffers already played and to restart a source that ran dry. The link shared with the
 * ALSounds tells them whether AL may still be called and which sources might hold their buffers.
 * Without a device the player is silent: it still keeps track of the music asked for, but makes no
 * AL calls.
 */
#include "sound/ALSoundPlayer.h"

#include <algorithm>
#include <cstdio>

#include "core/AssetIO.h"
#include "sound/ALSound.h"
#include "sound/ALSoundLink.h"
#include "sound/StreamFill.h"

static_assert(ALSoundPlayer::kEffectSourceCount == ALSoundLink::kEffectSourceCount,
              "the link records every effect source");

namespace {

// A source never played reports initial and a finished one stopped; both are free. If the query
// fails, the preset AL_INITIAL makes the source count as free.
bool isBusy(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

} // namespace

ALSoundPlayer::ALSoundPlayer(MusicOpener openMusic)
    : m_openMusic(std::move(openMusic)), m_link(std::make_shared<ALSoundLink>()) {
    // setUp can fail halfway, so tearDownAudio releases whatever it had obtained. The link then
    // stays not alive, and sounds made by a silent player never call AL.
    if (!setUp()) {
        tearDownAudio();
        m_silent = true;
        std::fprintf(stderr, "sound: no audio device; sound is off\n");
        return;
    }
    // The sources are recorded before m_alive is set, because a sound's destructor walks them once
    // it finds the link alive.
    std::lock_guard<std::mutex> guard(m_link->m_lock);
    for (int i = 0; i < kEffectSourceCount; ++i) {
        m_link->m_effectSources[i] = m_effectSources[i];
    }
    m_link->m_alive = true;
}

bool ALSoundPlayer::setUp() {
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr) {
        return false;
    }
    m_context = alcCreateContext(m_device, nullptr);
    if (m_context == nullptr || alcMakeContextCurrent(m_context) != ALC_TRUE) {
        return false;
    }
    alGetError();

    alGenSources(kEffectSourceCount, m_effectSources);
    if (alGetError() != AL_NO_ERROR) {
        // Zero marks a name as not owned; tearDownAudio skips such entries.
        std::fill(m_effectSources, m_effectSources + kEffectSourceCount, 0);
        return false;
    }
    alGenSources(1, &m_musicSource);
    if (alGetError() != AL_NO_ERROR) {
        m_musicSource = 0;
        return false;
    }
    alSourcef(m_musicSource, AL_GAIN, kInitialMusicGain);
    alGenBuffers(kStreamBufferCount, m_streamBuffers);
    if (alGetError() != AL_NO_ERROR) {
        std::fill(m_streamBuffers, m_streamBuffers + kStreamBufferCount, 0);
        return false;
    }

    // The first three values point the listener along -z and the last three make +y up. With the
    // listener at z = 1, a sound at z = 0 straight ahead is at distance 1.
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 1.0f);
    for (const ALuint source : m_effectSources) {
        alSourcef(source, AL_ROLLOFF_FACTOR, kRolloffFactor);
        alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    }
    return alGetError() == AL_NO_ERROR;
}

// The destructor calls this with the link's lock held; the constructor needs no lock, as no sound
// shares the link yet. Sources go before buffers because OpenAL refuses to delete a buffer still
// attached to a source, and the context and device go last because the deletions need them.
void ALSoundPlayer::tearDownAudio() {
    if (m_context != nullptr) {
        for (ALuint& source : m_effectSources) {
            if (source != 0) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
                source = 0;
            }
        }
        if (m_musicSource != 0) {
            alSourceStop(m_musicSource);
            alSourcei(m_musicSource, AL_BUFFER, 0);
            alDeleteSources(1, &m_musicSource);
            m_musicSource = 0;
        }
        for (ALuint& buffer : m_streamBuffers) {
            if (buffer != 0) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
            }
        }
        // These belong to sounds that may still exist and keep their buffer names; m_alive,
        // lowered below, stops them from using those names.
        for (ALuint buffer : m_link->m_liveBuffers) {
            alDeleteBuffers(1, &buffer);
        }
        m_link->m_liveBuffers.clear();
        alGetError();
    }
    m_link->m_alive = false;
    if (m_context != nullptr) {
        // A context has to be released before it is destroyed, and the device can be closed only
        // once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device != nullptr) {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
}

ALSoundPlayer::~ALSoundPlayer() {
    // A silent player was already torn down in the constructor.
    if (!m_silent) {
        // Sounds may be dropped on the loader thread while the audio goes away.
        std::lock_guard<std::mutex> guard(m_link->m_lock);
        tearDownAudio();
    }
    m_factories.clear();
    m_currentMusic = String();
    m_streamer = nullptr;
}

void ALSoundPlayer::registerStreamerFactory(const String& extension,
                                            SoundStreamerFactory* factory) {
    m_factories[extension] = factory;
}

void ALSoundPlayer::playSound(Sound* sound, const Vector3& position) {
    if (sound == nullptr || !m_effectsEnabled || m_silent) {
        return;
    }
    const ALSound* alSound = dynamic_cast<const ALSound*>(sound);
    // The buffer is 0 until finishLoad has uploaded the samples, so a sound played too early is
    // skipped.
    if (alSound == nullptr || alSound->getBuffer() == 0) {
        return;
    }
    // The first free source takes the sound. If all eight are busy, the ninth sound is dropped
    // rather than cutting another off.
    for (const ALuint source : m_effectSources) {
        if (isBusy(source)) {
            continue;
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(alSound->getBuffer()));
        alSource3f(source, AL_POSITION, position.x, position.y, position.z);
        alSourcePlay(source);
        break;
    }
    alGetError();
}

void ALSoundPlayer::playMusic(const String& path, bool loop) {
    // The request is only noted; setMusicEnabled starts it when music is turned on.
    if (!m_musicEnabled) {
        m_currentMusic = path;
        m_requestedLoop = loop;
        return;
    }
    // Also while paused or while an ended track's queue still drains.
    if (m_streamer.get() != nullptr) {
        stopMusic();
    }
    // Set after stopMusic, which clears the name.
    m_currentMusic = path;
    m_requestedLoop = loop;
    if (!startTrack(path, loop)) {
        stopMusic();
    }
}

bool ALSoundPlayer::startTrack(const String& path, bool loop) {
    const auto complain = [&path](const char* reason) {
        std::fprintf(stderr, "sound: cannot play music '%s': %s\n", path.c_str(), reason);
        return false;
    };

    const String extension = getExtension(path);
    // The members of the current track stay untouched until every check below has passed; a
    // failure returns false and playMusic clears the name again.
    const RefPtr<SoundStreamerFactory>* factory = m_factories.find(extension);
    if (factory == nullptr || factory->get() == nullptr) {
        return complain("no decoder for this kind of file");
    }
    RefPtr<SoundStreamer> streamer = RefPtr<SoundStreamer>::adopt((*factory)->create());
    if (streamer.get() == nullptr) {
        return complain("no decoder for this kind of file");
    }
    RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(m_openMusic ? m_openMusic(path) : nullptr);
    if (stream.get() == nullptr) {
        return complain("no such track");
    }
    if (!streamer->open(stream.get())) {
        return complain("not a stream of this kind");
    }
    int channels = 0;
    int rate = 0;
    streamer->getFormat(channels, rate);
    if (channels != 1 && channels != 2) {
        return complain("only mono and stereo tracks play");
    }
    if (rate <= 0) {
        return complain("no sample rate");
    }

    m_streamer = streamer;
    m_streamFormat = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    m_streamRate = rate;
    m_musicLooping = loop;

    // A track shorter than the queue queues only what it fills; one that fills nothing ends
    // before it starts.
    int queued = 0;
    for (const ALuint buffer : m_streamBuffers) {
        if (!fillOrRewind(buffer)) {
            break;
        }
        // A silent player still decodes these first blocks, so m_musicPlaying comes out the same
        // as with a device.
        if (!m_silent) {
            alSourceQueueBuffers(m_musicSource, 1, &buffer);
        }
        ++queued;
    }
    m_musicPlaying = queued > 0;
    if (m_musicPlaying && !m_silent) {
        alSourcePlay(m_musicSource);
    }
    if (!m_silent) {
        alGetError();
    }
    // Also true if nothing was queued: the track did open, so its name stays current although
    // m_musicPlaying is false.
    return true;
}

bool ALSoundPlayer::fillBuffer(ALuint buffer) {
    char block[kStreamBlockBytes];
    // Samples are 16 bits, so a frame is 2 bytes in mono and 4 in stereo; a stereo block of 4094
    // bytes is cut to 4092.
    const int frameBytes = m_streamFormat == AL_FORMAT_MONO16 ? 2 : 4;
    // The decoder gives whole frames; a partial one could not be uploaded.
    const int bytes = fillStreamBlock(m_streamer.get(), block) / frameBytes * frameBytes;
    if (bytes == 0) {
        return false;
    }
    if (!m_silent) {
        alBufferData(buffer, m_streamFormat, block, bytes, m_streamRate);
    }
    return true;
}

bool ALSoundPlayer::fillOrRewind(ALuint buffer) {
    if (fillBuffer(buffer)) {
        return true;
    }
    if (!m_musicLooping) {
        return false;
    }
    m_streamer->rewind();
    // Tried just once after the rewind, so a looping track that yields no samples ends instead of
    // looping here forever.
    return fillBuffer(buffer);
}

void ALSoundPlayer::stopMusicSource() {
    if (m_silent) {
        return;
    }
    // The queue can be detached only from a stopped source. Setting buffer 0 then releases every
    // queued buffer, which lets startTrack fill them again.
    alSourceStop(m_musicSource);
    alSourcei(m_musicSource, AL_BUFFER, 0);
    alGetError();
}

void ALSoundPlayer::stopMusic() {
    stopMusicSource();
    m_musicPlaying = false;
    m_musicPaused = false;
    if (m_streamer.get() != nullptr) {
        m_streamer->close();
        m_streamer = nullptr;
    }
    m_currentMusic = String();
}

String ALSoundPlayer::getCurrentMusic() const {
    return m_currentMusic;
}

bool ALSoundPlayer::isMusicLooping() const {
    // m_musicLooping keeps its value after a track is stopped, so the name is checked as well.
    return m_currentMusic.length() != 0 && m_musicLooping;
}

void ALSoundPlayer::update() {
    // A paused source processes nothing; its queue is seen to on resume.
    if (m_silent || m_streamer.get() == nullptr || m_musicPaused) {
        return;
    }
    ALint processed = 0;
    ALint state = AL_INITIAL;
    alGetSourcei(m_musicSource, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);

    // m_musicPlaying means the decoder may still have data, so a stopped source here ran dry
    // because update came too late. After the track's end the flag is false, and a stop is just
    // the queue having drained.
    if (state == AL_STOPPED && m_musicPlaying) {
        recoverUnderrun();
        alGetError();
        return;
    }

    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_musicSource, 1, &buffer);
        // Once the decoder has nothing more, the flag drops and the remaining passes only unqueue;
        // buffers still queued play to their end.
        if (m_musicPlaying && !fillOrRewind(buffer)) {
            m_musicPlaying = false;
        }
        if (m_musicPlaying) {
            alSourceQueueBuffers(m_musicSource, 1, &buffer);
        }
    }
    alGetError();
}

void ALSoundPlayer::recoverUnderrun() {
    ++m_underruns;
    std::fprintf(stderr, "sound: music underrun\n");

    // Playing a source whose queue ran dry would start again at its first buffer, replaying
    // music already heard; so the whole queue is refilled with what comes next. A stopped
    // source counts every queued buffer as processed, so detaching them all is allowed.
    alSourcei(m_musicSource, AL_BUFFER, 0);

    int filled = 0;
    for (const ALuint buffer : m_streamBuffers) {
        if (!fillOrRewind(buffer)) {
            // The track ended during the refill. Buffers queued before this point are still played
            // below, and update then treats them as the tail of the track.
            m_musicPlaying = false;
            break;
        }
        alSourceQueueBuffers(m_musicSource, 1, &buffer);
        ++filled;
    }
    if (filled > 0) {
        alSourcePlay(m_musicSource);
    }
}

void ALSoundPlayer::pauseMusic() {
    // A track whose last buffers are draining no longer counts as playing, so it cannot be paused.
    if (!m_musicPlaying || m_musicPaused) {
        return;
    }
    if (!m_silent) {
        alSourcePause(m_musicSource);
        alGetError();
    }
    m_musicPaused = true;
}

void ALSoundPlayer::resumeMusic() {
    if (!m_musicPlaying || !m_musicPaused) {
        return;
    }
    m_musicPaused = false;
    if (m_silent) {
        return;
    }
    // A queue that ran dry before the pause is refilled by the next update instead, so that
    // the old buffers are not heard again.
    ALint state = AL_INITIAL;
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) {
        alSourcePlay(m_musicSource);
    }
    alGetError();
}

void ALSoundPlayer::setEffectsVolume(float gain) {
    if (m_silent) {
        return;
    }
    for (const ALuint source : m_effectSources) {
        alSourcef(source, AL_GAIN, gain);
    }
    alGetError();
}

void ALSoundPlayer::setEffectsEnabled(bool enabled) {
    // Effects asked for while this is off are dropped, not kept for later as music is.
    m_effectsEnabled = enabled;
    if (enabled || m_silent) {
        return;
    }
    for (const ALuint source : m_effectSources) {
        if (isBusy(source)) {
            alSourceStop(source);
        }
    }
    alGetError();
}

void ALSoundPlayer::setMusicVolume(float gain) {
    if (m_silent) {
        return;
    }
    alSourcef(m_musicSource, AL_GAIN, gain);
    alGetError();
}

void ALSoundPlayer::setMusicEnabled(bool enabled) {
    m_musicEnabled = enabled;
    if (enabled && m_currentMusic.length() != 0) {
        // A copy is needed because playMusic takes a reference and may call stopMusic, which
        // clears m_currentMusic; passing the member itself would leave startTrack an empty path.
        const String path = m_currentMusic;
        playMusic(path, m_requestedLoop);
    } else if (!enabled && m_musicPlaying) {
        // This also forgets the name, so turning music on again starts nothing unless playMusic
        // was called in the meantime.
        stopMusic();
    }
}

Sound* ALSoundPlayer::createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                                  int rate) {
    // The sound gets its own share of the link, so it can outlive the player. No AL call is made
    // here; the upload waits for finishLoad.
    return new ALSound(m_link, std::move(pcm), byteCount, channels, rate);
}
