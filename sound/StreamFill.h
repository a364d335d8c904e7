#pragma once

class SoundStreamer;

// Size of one music buffer in bytes; four are queued on the music source.
const int kStreamBlockBytes = 32768;

// After this many gaps in a row the data counts as ended, so a damaged track cannot spin.
const int kMaxHolesInARow = 16;

// Fills block with up to capacity bytes from the streamer: reads repeatedly into the space
// left until it is full or the track ends. A gap in the data (the decoder's hole code) is
// skipped and read again; any other negative count ends the data. The write position never
// moves backwards. Returns the bytes placed; 0 means the track has ended ("empty").
int fillStreamBlock(SoundStreamer* streamer, char* block, int capacity = kStreamBlockBytes);
