/*
 * Decodes the stream to 16-bit samples, then moves the buffer into the context's sound maker, so
 * nothing is copied here.
 */
#include "assets/OggSoundLoader.h"

#include "assets/LoadContext.h"
#include "sound/OggDecode.h"
#include "sound/Sound.h"

#include <utility>

Asset* OggSoundLoader::load(LoadContext& context, AssetIO* stream) {
    DecodedSound decoded = decodeOggSound(stream);
    return context.createSound(std::move(decoded.pcm), decoded.byteCount, decoded.channels,
                               decoded.rate);
}
