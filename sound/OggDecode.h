#pragma once

#include <cstdint>
#include <memory>

class AssetIO;

// A whole effect decoded into memory: byteCount bytes of 16-bit signed samples, channels
// interleaved, at rate Hz.
struct DecodedSound {
    std::unique_ptr<int16_t[]> pcm;
    int byteCount = 0;
    int channels = 0;
    int rate = 0;
};

// Longest effect accepted; a longer claimed length means a damaged or wrong file.
const int kMaxEffectSeconds = 60;
const int kMaxSampleRate = 192000;

// Decodes a whole Ogg Vorbis effect from the stream (which stays the caller's; it is closed).
// A stream that ends before its claimed length leaves silence in the rest of the buffer.
// Throws kFileLoaderBadData (FileLoaderError 0) when the stream is not Ogg Vorbis, claims a
// negative length or one over kMaxEffectSeconds, has other than 1 or 2 channels, or a rate
// outside 1..kMaxSampleRate.
DecodedSound decodeOggSound(AssetIO* stream);
