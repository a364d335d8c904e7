#pragma once

#include "sound/SoundStreamerFactory.h"

// Makes OggSoundStreamers; registered with the sound player for "ogg".
class OggSoundStreamerFactory : public SoundStreamerFactory {
public:
    SoundStreamer* create() override;
};
