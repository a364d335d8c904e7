#pragma once

#include "assets/FileLoader.h"

// The loader of ".bbd", the custom piece-set files: whatever the file holds, it makes the same
// 512 x 256 atlas of 64 x 64 cells, transparent except for the four cells of the last column,
// which are copied from the theme's default piece sheet in the package. The stream is neither
// read nor closed. Loader thread.
class BBImageLoader : public FileLoader {
public:
    // Throws FileLoaderError 1 when the package has no default sheet, 0 when it does not
    // decode.
    Asset* load(LoadContext& context, AssetIO* stream) override;
};
