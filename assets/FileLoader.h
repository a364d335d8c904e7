#pragma once

#include "core/FileLoaderError.h"
#include "core/RefCounter.h"

class Asset;
class AssetIO;
class LoadContext;

// Turns a stream into an asset, for one file extension or several; registered with the asset
// manager at start-up and called only on the loader thread. load() makes no OpenGL or OpenAL
// call: the asset's finishLoad does that later on the main thread.
class FileLoader : public RefCounter {
public:
    ~FileLoader() override = default;

    // A new asset with its creation reference, or throws a FileLoaderError; an allocation that
    // fails (std::bad_alloc) counts as error 0, and whatever the loader holds must be freed on
    // the way out. The stream stays the caller's; context is the asset manager's, valid for the
    // call.
    virtual Asset* load(LoadContext& context, AssetIO* stream) = 0;
};
