#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Ogg Vorbis files made at test time, so no binary fixture is checked in. The encoder uses a
// fixed stream serial, so the same samples always give the same bytes.
struct EncodedOgg {
    std::vector<uint8_t> bytes;
    // Byte offset of every page, in file order.
    std::vector<size_t> pageStarts;
};

const int kFixtureSerial = 0x424c4f50;

// Encodes interleaved float samples in [-1, 1] (frames x channels values).
EncodedOgg encodeOgg(const std::vector<float>& interleaved, int channels, int rate,
                     float quality = 0.3f);

// A sine tone at a quarter of full scale on every channel.
std::vector<float> toneSamples(float frequency, float seconds, int rate, int channels,
                               float amplitude = 0.25f);

// 300, 400, 500 and 600 Hz for 0.3 s each: the frequency tells the position in the track.
const float kStepFrequencies[4] = {300.0f, 400.0f, 500.0f, 600.0f};
const float kStepSeconds = 0.3f;
std::vector<float> steppedSamples(int rate, int channels);

// A copy with one page in the middle overwritten by zeros: it decodes with one gap and fewer
// samples than its last page claims.
std::vector<uint8_t> zeroMiddlePage(const EncodedOgg& ogg);

// The whole stream decoded by vorbisfile straight from memory: the reference the game's own
// decoders are compared against. 16-bit little-endian, interleaved.
std::vector<uint8_t> referenceDecode(const std::vector<uint8_t>& bytes);
