#pragma once

#include "core/Asset.h"
#include "core/Vector3.h"

// A picture the renderer can draw: an asset (kind 0) with a size in pixels. Images are
// reference-counted; the asset manager's groups hold them while loaded. getCenter() is the
// anchor that centres the image on the drawing origin.
class Image : public Asset {
public:
    Image() : Asset(kKindImage) {}
    ~Image() override = default;

    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // (width / 2, height / 2, 0) in pixels; a half-pixel position for odd sizes.
    virtual Vector3 getCenter() const = 0;
};
