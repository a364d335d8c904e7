/*
 * Tests a player's picture by decoding it in full and throwing the pixels away; a failed open, a
 * null surface and the two caught exceptions are all answered with false.
 */
#include "assets/ImageCheck.h"

#include "assets/FileAssetIO.h"
#include "assets/ImageDecoding.h"
#include "core/FileLoaderError.h"
#include "core/RefPtr.h"

#include <new>

bool canDecodeImage(const String& path) {
    const RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(FileAssetIO::openPlayerFile(path));
    if (!stream) {
        return false;
    }
    try {
        SDL_Surface* surface = decodeTintedImage(stream.get(), ImageTint{1.0f, 1.0f, 1.0f, 1.0f});
        if (surface == nullptr) {
            return false;
        }
        // The surface is held by a plain pointer, so it is freed by hand.
        SDL_FreeSurface(surface);
        return true;
    } catch (const FileLoaderError&) {
        return false;
    } catch (const std::bad_alloc&) {
        // Too large for the memory left: a file that does not decode.
        return false;
    }
}
