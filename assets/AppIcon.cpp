/*
 * Looks up the icon's path in the theme table, opens it through the asset manager, decodes it and
 * copies the pixels into a tightly packed WindowIcon. Any failure on the way gives false.
 */
#include "assets/AppIcon.h"

#include "assets/AssetManager.h"
#include "assets/ImageDecoding.h"
#include "assets/ThemeAssetTable.h"
#include "assets/ThemeSlots.h"
#include "core/AssetIO.h"
#include "core/FileLoaderError.h"
#include "core/RefPtr.h"

#include <cstring>
#include <new>

namespace {

const char kDefaultThemeFolder[] = "Themes/default";

// Where the default theme keeps the slot's picture; empty when the table has none.
String slotPath(int slot) {
    String path;
    // The row whose slot is kThemeSlotCount ends the table. The scan does not stop at a match, so
    // the last of several rows for one slot wins.
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        if (row->m_slot == slot) {
            path = String(kDefaultThemeFolder) + row->m_path;
        }
    }
    return path;
}

} // namespace

bool readAppIcon(AssetManager* assets, WindowIcon& icon) {
    const String path = slotPath(kImageAppIcon);
    if (assets == nullptr || path.length() == 0) {
        return false;
    }
    const RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(assets->openStream(path));
    if (!stream) {
        return false;
    }
    try {
        const SurfaceOwner surface(decodeTintedImage(stream.get(), ImageTint{1, 1, 1, 1}));
        // Filled apart from the caller's icon, so that running out of memory in resize leaves icon
        // untouched.
        WindowIcon read;
        read.width = surface->w;
        read.height = surface->h;
        read.pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
        SDL_LockSurface(surface.get());
        for (int y = 0; y < surface->h; ++y) {
            // Rows are copied one by one because the surface's pitch may include padding: with
            // width 3 and pitch 16, row 1 is read from byte 16 but lands at pixel 3, 12 bytes
            // long.
            std::memcpy(&read.pixels[static_cast<size_t>(y) * static_cast<size_t>(surface->w)],
                        static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                        static_cast<size_t>(surface->w) * 4);
        }
        SDL_UnlockSurface(surface.get());
        icon = std::move(read);
        return true;
    } catch (const FileLoaderError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
