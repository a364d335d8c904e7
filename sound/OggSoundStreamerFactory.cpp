/*
 * Creates a fresh, unopened Ogg Vorbis decoder on each call.
 */
#include "sound/OggSoundStreamerFactory.h"

#include "sound/OggSoundStreamer.h"

SoundStreamer* OggSoundStreamerFactory::create() {
    return new OggSoundStreamer();
}
