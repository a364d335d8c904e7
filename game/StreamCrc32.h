#pragma once
// The CRC-32 (the common reflected polynomial 0xEDB88320, as zip files use)
// of a whole stream. It names a puzzle-set file in the progress store, so a
// continued Puzzle game resumes in the same set. The stream's position is
// left where it was, so the set can be read from it right after.

#include <cstddef>
#include <cstdint>

class AssetIO;

uint32_t streamCrc32(AssetIO* stream);
// The same CRC of bytes already in memory.
uint32_t bytesCrc32(const uint8_t* data, size_t size);
