#pragma once

#include "assets/FileLoader.h"

// The file loader for "ogg" effects: decodes the whole file on the loader thread and hands the
// samples to the load context's sound maker; they are uploaded when the asset is finished.
// A file that does not decode fails the asset with FileLoaderError 0.
class OggSoundLoader : public FileLoader {
public:
    Asset* load(LoadContext& context, AssetIO* stream) override;
};
