#pragma once

// The three encodings of every binary file of the game, over a stdio FILE or,
// for reading, an AssetIO stream:
//   32-bit integer: 4 bytes, little-endian;
//   fixed point:    a 32-bit integer holding value * 256, truncated toward 0;
//   string:         a 32-bit unsigned length n, then n bytes, no terminator.
//
// The plain forms report nothing; the file readers above them check magics
// and counts. Each read helper also has a form that takes a failure flag: it
// sets the flag on a short read or an impossible string length and never
// clears it, so a caller can read a whole record and test once.
//
// Failed reads are safe: a short integer read gives 0, and a string whose
// length runs past the bytes left gives the empty String without allocating
// that length. Per-user files use ByteReader and writeFileAtomically instead.

#include "core/String.h"

#include <cstdint>
#include <cstdio>

class AssetIO;

int32_t readInt32(FILE* file);
uint32_t readUInt32(FILE* file);
int32_t readInt32(AssetIO* io);
uint32_t readUInt32(AssetIO* io);
// value / 256 in single precision.
float readFixed(FILE* file);
float readFixed(AssetIO* io);
// The stored bytes up to their first NUL (a stored NUL cuts the String; all
// n bytes are consumed either way).
String readString(FILE* file);
String readString(AssetIO* io);

int32_t readInt32(FILE* file, bool& failed);
uint32_t readUInt32(FILE* file, bool& failed);
int32_t readInt32(AssetIO* io, bool& failed);
uint32_t readUInt32(AssetIO* io, bool& failed);
float readFixed(FILE* file, bool& failed);
float readFixed(AssetIO* io, bool& failed);
String readString(FILE* file, bool& failed);
String readString(AssetIO* io, bool& failed);

// The write forms return whether every byte reached the stream.
bool writeInt32(FILE* file, int32_t value);
bool writeUInt32(FILE* file, uint32_t value);
// value * 256 truncated toward zero, clamped to the int32 range; NaN gives 0.
bool writeFixed(FILE* file, float value);
bool writeString(FILE* file, const String& text);

// The fixed-point conversions on their own, shared with ByteReader and
// ByteWriter.
int32_t toFixed(float value);
float fromFixed(int32_t fixed);
