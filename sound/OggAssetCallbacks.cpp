#include "sound/OggAssetCallbacks.h"

#include "core/AssetIO.h"

namespace {

size_t readAsset(void* buffer, size_t size, size_t count, void* source) {
    return static_cast<AssetIO*>(source)->read(buffer, static_cast<int>(size),
                                               static_cast<int>(count));
}

// Streams are at most a few megabytes, so the low 32 bits of the offset are the whole offset.
int seekAsset(void* source, ogg_int64_t offset, int whence) {
    return static_cast<AssetIO*>(source)->seek(static_cast<int32_t>(offset), whence);
}

int closeAsset(void* source) {
    return static_cast<AssetIO*>(source)->close();
}

long tellAsset(void* source) {
    return static_cast<AssetIO*>(source)->tell();
}

} // namespace

ov_callbacks oggAssetCallbacks() {
    ov_callbacks callbacks;
    callbacks.read_func = readAsset;
    callbacks.seek_func = seekAsset;
    callbacks.close_func = closeAsset;
    callbacks.tell_func = tellAsset;
    return callbacks;
}
