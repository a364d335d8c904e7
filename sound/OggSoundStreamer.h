#pragma once

#include <vorbis/vorbisfile.h>

#include "core/RefPtr.h"
#include "sound/SoundStreamer.h"

class AssetIO;

// Decodes an Ogg Vorbis music track piece by piece, reading through an AssetIO (a package
// member or a file) by way of vorbisfile's callbacks. Holds its stream while open; closing or
// destroying it closes the stream. Main thread only.
class OggSoundStreamer : public SoundStreamer {
public:
    OggSoundStreamer();
    ~OggSoundStreamer() override;

    OggSoundStreamer(const OggSoundStreamer&) = delete;
    OggSoundStreamer& operator=(const OggSoundStreamer&) = delete;

    bool open(AssetIO* stream) override;
    bool isOpen() const override { return m_open; }
    void getFormat(int& channels, int& rate) override;
    int rewind() override;
    void close() override;
    int read(char* buffer, int length) override;

private:
    OggVorbis_File m_file;
    RefPtr<AssetIO> m_stream;
    bool m_open = false;
};
