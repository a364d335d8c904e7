#pragma once

#include "assets/FileLoader.h"

// Decodes the common image formats (registered for bmp, png, jpg, jpeg, tif, tiff and gif)
// into an Image through the load context's createImage. The whole stream is read into
// memory and closed, then decoded; a 24-bit image keys out pure black as transparent, a
// 32-bit one keeps its alpha, and anything wider or taller than 2048 is scaled down to fit.
// Loader thread; the texture is made later by the image's finishLoad.
class SDLImageLoader : public FileLoader {
public:
    // Throws FileLoaderError 1 when the stream cannot be read whole, 0 when it does not decode.
    Asset* load(LoadContext& context, AssetIO* stream) override;
};
