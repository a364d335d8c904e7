#pragma once

#include "assets/FileLoaderError.h"
#include "core/RefCounter.h"

class Application;
class Asset;
class AssetIO;

// Turns a stream into an asset, for one file extension or several; registered with the asset
// manager at start-up and called only on the loader thread. load() makes no OpenGL or OpenAL
// call: the asset's finishLoad does that later on the main thread.
class FileLoader : public RefCounter {
public:
    ~FileLoader() override = default;

    // A new asset with its creation reference, or throws a FileLoaderError; an allocation that
    // fails (std::bad_alloc) counts as error 0, and whatever the loader holds must be freed on
    // the way out. The stream stays the caller's.
    virtual Asset* load(Application* application, AssetIO* stream) = 0;
};
