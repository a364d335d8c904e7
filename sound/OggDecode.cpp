#include "sound/OggDecode.h"

#include <vorbis/vorbisfile.h>

#include <new>

#include "core/AssetIO.h"
#include "core/FileLoaderError.h"
#include "sound/OggAssetCallbacks.h"
#include "sound/SoundStreamer.h"
#include "sound/StreamFill.h"

namespace {

static_assert(OV_HOLE == kStreamHole, "the fill loop skips vorbisfile's gaps");

int readVorbis(void* file, char* buffer, int length) {
    int section = 0;
    return static_cast<int>(
        ov_read(static_cast<OggVorbis_File*>(file), buffer, length, 0, 2, 1, &section));
}

[[noreturn]] void refuse(OggVorbis_File* file) {
    ov_clear(file);
    throw kFileLoaderBadData;
}

} // namespace

DecodedSound decodeOggSound(AssetIO* stream) {
    OggVorbis_File file;
    if (ov_open_callbacks(stream, &file, nullptr, 0, oggAssetCallbacks()) != 0) {
        // A failed open leaves the stream to us.
        stream->close();
        throw kFileLoaderBadData;
    }

    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || (info->channels != 1 && info->channels != 2)) {
        refuse(&file);
    }
    if (info->rate < 1 || info->rate > kMaxSampleRate) {
        refuse(&file);
    }
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    if (frames < 0 || frames > static_cast<ogg_int64_t>(kMaxEffectSeconds) * info->rate) {
        refuse(&file);
    }

    DecodedSound sound;
    sound.channels = info->channels;
    sound.rate = static_cast<int>(info->rate);
    sound.byteCount = static_cast<int>(frames) * sound.channels * 2;
    // Zeroed, so a stream that ends early leaves silence rather than whatever the heap held.
    try {
        sound.pcm.reset(new int16_t[sound.byteCount / 2]());
    } catch (const std::bad_alloc&) {
        // The loader thread takes it as this file's failure; the decoder and the stream go.
        ov_clear(&file);
        throw;
    }

    fillBlock(readVorbis, &file, reinterpret_cast<char*>(sound.pcm.get()), sound.byteCount);

    ov_clear(&file);
    return sound;
}
