/*
 * Turns an Ogg Vorbis stream into 16-bit samples through vorbisfile. A successful open() sets
 * m_open, and without it getFormat() answers zeros, read() answers 0 and rewind() an error.
 * m_stream keeps the AssetIO referenced for as long as the decoder may call back into it.
 */
#include "sound/OggSoundStreamer.h"

#include <cstring>

#include "core/AssetIO.h"
#include "sound/OggAssetCallbacks.h"

static_assert(OV_HOLE == kStreamHole, "streamers report a gap with vorbisfile's code");

OggSoundStreamer::OggSoundStreamer() {
    std::memset(&m_file, 0, sizeof(m_file));
}

OggSoundStreamer::~OggSoundStreamer() {
    close();
}

bool OggSoundStreamer::open(AssetIO* stream) {
    close();
    m_stream = stream;
    if (ov_open_callbacks(stream, &m_file, nullptr, 0, oggAssetCallbacks()) != 0) {
        // vorbisfile does not close its source when opening fails, so only the reference is
        // dropped here.
        m_stream = nullptr;
        return false;
    }
    m_open = true;
    return true;
}

void OggSoundStreamer::getFormat(int& channels, int& rate) {
    channels = 0;
    rate = 0;
    if (!m_open) {
        return;
    }
    const vorbis_info* info = ov_info(&m_file, -1);
    if (info != nullptr) {
        channels = info->channels;
        rate = static_cast<int>(info->rate);
    }
}

int OggSoundStreamer::rewind() {
    if (!m_open) {
        return OV_EINVAL;
    }
    return ov_raw_seek(&m_file, 0);
}

void OggSoundStreamer::close() {
    if (m_open) {
        // Closes the stream through the callbacks.
        ov_clear(&m_file);
        m_open = false;
    }
    // Released last, since ov_clear still calls into the AssetIO.
    m_stream = nullptr;
}

int OggSoundStreamer::read(char* buffer, int length) {
    if (!m_open || length <= 0) {
        return 0;
    }
    int section = 0;
    // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples.
    return static_cast<int>(ov_read(&m_file, buffer, length, 0, 2, 1, &section));
}
