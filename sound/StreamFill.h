#pragma once

class SoundStreamer;

// Size of one music buffer in bytes; four are queued on the music source.
const int kStreamBlockBytes = 32768;

// After this many gaps in a row the data counts as ended, so a damaged track cannot spin.
const int kMaxHolesInARow = 16;

// Reads at most length bytes from source into buffer, answering as SoundStreamer::read does:
// the bytes written, 0 at the end, kStreamHole for a gap, another negative count for damage.
typedef int (*BlockReader)(void* source, char* buffer, int length);

// Fills block with up to capacity bytes from the reader: reads repeatedly into the space left
// until it is full or the data ends. A gap in the data (kStreamHole) is skipped and read again;
// any other negative count ends the data. The write position never moves backwards. Returns the
// bytes placed.
int fillBlock(BlockReader read, void* source, char* block, int capacity);

// fillBlock over a music streamer; 0 bytes placed means the track has ended ("empty").
int fillStreamBlock(SoundStreamer* streamer, char* block, int capacity = kStreamBlockBytes);
