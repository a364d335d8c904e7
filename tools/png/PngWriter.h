#pragma once

#include <cstdint>
#include <vector>

// A small PNG encoder: 8-bit RGBA (colour type 6), no interlace, one zlib-compressed IDAT.
// rgba holds height rows of width * 4 bytes, top row first, rows stride bytes apart
// (stride >= width * 4). Used for screenshots and by the asset generator.

// The whole file in memory; empty when the arguments are unusable (a size below 1, a short
// stride, a null buffer) or compression fails.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int stride);

// Writes the file at path; false when encoding fails or any write, flush or close fails (a
// partial file is removed).
bool writePng(const char* path, const uint8_t* rgba, int width, int height, int stride);
