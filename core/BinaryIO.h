#pragma once

// The three encodings of every binary file of the game:
//   32-bit integer: 4 bytes, little-endian;
//   fixed point:    a 32-bit integer holding value * 256, truncated toward 0;
//   string:         a 32-bit unsigned length n, then n bytes, no terminator.
// ByteReader and ByteWriter read and write them (per-user files go through
// writeFileAtomically); the fixed-point conversions live here, shared by both.

#include <cstdint>

// value * 256 truncated toward zero, clamped to the int32 range; NaN gives 0.
int32_t toFixed(float value);
// fixed / 256 in single precision.
float fromFixed(int32_t fixed);
