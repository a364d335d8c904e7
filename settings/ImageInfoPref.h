#pragma once
// One background image of the settings store: a resource path of the asset
// package, or the full path of a file the player imported; whether it takes
// part in the random choice of a background. The "Background" page keeps the
// asset id of its preview and, for an import, the loaded image (not owned)
// here. Reference-counted; the store's lists hold it.

#include "core/RefCounter.h"
#include "core/String.h"

#include <cstdint>

class Image;

class ImageInfoPref : public RefCounter {
public:
    ImageInfoPref(const String& path, bool enabled, bool imported)
        : m_path(path), m_enabled(enabled), m_imported(imported) {}

    int32_t getAssetId() const { return m_assetId; }
    void setAssetId(int32_t assetId) { m_assetId = assetId; }
    Image* getImage() const { return m_image; }
    void setImage(Image* image) { m_image = image; }
    String getPath() const { return m_path; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isImported() const { return m_imported; }

private:
    int32_t m_assetId = 0;
    Image* m_image = nullptr;
    String m_path;
    bool m_enabled;
    bool m_imported;
};
