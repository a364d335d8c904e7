/*
 * Gathers a decoder's short reads into one block, reading through a function pointer so that
 * different sources can share the loop.
 */
#include "sound/StreamFill.h"

#include "sound/SoundStreamer.h"

namespace {

int readStreamer(void* streamer, char* buffer, int length) {
    return static_cast<SoundStreamer*>(streamer)->read(buffer, length);
}

} // namespace

int fillBlock(BlockReader read, void* source, char* block, int capacity) {
    int filled = 0;
    int holesInARow = 0;
    while (filled < capacity) {
        const int got = read(source, block + filled, capacity - filled);
        if (got == kStreamHole) {
            // Fifteen gaps followed by data carry on, since data resets the count; the sixteenth
            // in a row ends the block.
            if (++holesInARow >= kMaxHolesInARow) {
                break;
            }
            continue;
        }
        if (got <= 0) {
            break;
        }
        holesInARow = 0;
        // Clamped, so filled cannot pass capacity even if a reader reports too much.
        filled += got < capacity - filled ? got : capacity - filled;
    }
    return filled;
}

int fillStreamBlock(SoundStreamer* streamer, char* block, int capacity) {
    return fillBlock(readStreamer, streamer, block, capacity);
}
