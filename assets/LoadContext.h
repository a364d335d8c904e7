#pragma once

// What a FileLoader may use while it turns a stream into an asset: the
// resource folder, the package's members, and the makers of images and
// sounds. The asset manager hands one to every load, on the loader thread,
// and every call here is safe there: images and sounds are made from decoded
// bytes only, and get their textures and buffers later on the main thread.

#include "core/String.h"

#include <cstdint>
#include <memory>

class AssetIO;
class Image;
class Sound;

class LoadContext {
public:
    virtual ~LoadContext() = default;

    // The resource folder followed by name, with no separator added.
    virtual String getResourcePath(const String& name) const = 0;
    // A new stream (count 1) over a package member, or null.
    virtual AssetIO* openStream(const String& path) = 0;
    // A new image (count 1) over 32-bit BGRA pixels, rows pitch bytes apart
    // (Graphics::createImage); null when there is no renderer to make it.
    virtual Image* createImage(const void* pixels, int byteCount, int width, int height,
                               int pitch) = 0;
    // The widest and tallest image createImage can make a texture of (Graphics::
    // getLargestImageSide); 0 when there is no renderer or it cannot say.
    virtual int largestImageSide() const { return 0; }
    // A new sound (count 1) that takes the 16-bit samples
    // (SoundPlayer::createSound); null when there is no sound player.
    virtual Sound* createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                               int rate) = 0;
};
