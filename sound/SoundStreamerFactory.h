#pragma once

#include "core/RefCounter.h"

class SoundStreamer;

// Makes the streamers of one kind of music file; the sound player holds one factory per file
// extension. Reference-counted.
class SoundStreamerFactory : public RefCounter {
public:
    ~SoundStreamerFactory() override = default;
    // A new, unopened streamer with a count of 1 for the caller.
    virtual SoundStreamer* create() = 0;
};
