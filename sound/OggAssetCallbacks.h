#pragma once

#include <vorbis/vorbisfile.h>

// vorbisfile callbacks that read an AssetIO, passed as the data source. Shared by the effect
// decoder and the music streamer.
ov_callbacks oggAssetCallbacks();
