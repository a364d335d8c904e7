// The game's sounds: 32 mono effects at 44100 Hz (a modern set and a retro
// pulse-wave set of the same events) and six stereo music loops at 22050 Hz,
// synthesised from seeded recipes and written as Ogg Vorbis. The Ogg stream
// serial is the CRC-32 of the member's path; TITLE is the only comment.
// The voices live in Track, the effects in EffectArt and the loops in
// MusicArt; this is where they are rendered, levelled and encoded.
#pragma once

#include "tools/assetgen/Manifest.h"

#include <string>
#include <vector>

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

// Encodes samples made by renderSound (interleaved when stereo) to outPath.
bool writeSound(const ManifestEntry& entry, const std::vector<float>& samples, int channels,
                int rate, const std::string& outPath, std::string& error);

// The raw samples of an effect or loop before encoding, for the contact
// sheet's waveforms and the tests.
std::vector<float> renderSound(const ManifestEntry& entry, int& channels, int& rate,
                               std::string& error);
