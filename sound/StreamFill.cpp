#include "sound/StreamFill.h"

#include "sound/SoundStreamer.h"

int fillStreamBlock(SoundStreamer* streamer, char* block, int capacity) {
    int filled = 0;
    int holesInARow = 0;
    while (filled < capacity) {
        const int got = streamer->read(block + filled, capacity - filled);
        if (got == kStreamHole) {
            if (++holesInARow >= kMaxHolesInARow) {
                break;
            }
            continue;
        }
        if (got <= 0) {
            break;
        }
        holesInARow = 0;
        filled += got < capacity - filled ? got : capacity - filled;
    }
    return filled;
}
