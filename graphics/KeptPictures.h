#pragma once

// The renderer's kept pictures: each a texture holding exactly the window pixels of the clip box
// it was captured under, with the parts invalidated since (each taken once a frame copies it
// whole). A picture is named by a number from 1 up; a deleted one's number is given out again.
// A picture is shown only while it is valid with no invalid part and its box is the very box it
// is shown under; a new mode or window size makes every picture invalid, and a new context loses
// their textures. The copying itself is the frame captures' job (FrameCaptures).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/DrawCommand.h"
#include "graphics/PixelBox.h"
#include "graphics/WindowPixels.h"

class RenderDriver;

struct KeptPicture {
    bool live = false;
    uint32_t texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    // The window pixels the texture holds, GL's y.
    PixelBox box;
    bool valid = false;
    // Parts invalidated since; each taken once a frame copies it whole.
    static constexpr int kMaxDirty = 24;
    PixelBox dirty[kMaxDirty];
    bool dirtyTaken[kMaxDirty] = {};
    int dirtyCount = 0;
    // This frame copied the whole picture.
    bool takenWhole = false;
};

class KeptPictures {
public:
    int32_t create();
    // Forgets the picture; returns its texture (0 for none), which a queued quad may still show
    // this frame, for the renderer to delete after it.
    uint32_t remove(int32_t picture);
    void clear() { m_pictures.clear(); }
    bool any() const;
    // The live picture of that number, or null.
    KeptPicture* at(int32_t picture);
    const KeptPicture* at(int32_t picture) const;
    std::vector<KeptPicture>& all() { return m_pictures; }

    bool isValid(int32_t picture) const;
    uint32_t getTexture(int32_t picture) const;
    // The quad that shows the picture on exactly the pixels of area (the box of the clip it is
    // shown under), sampled texel for pixel, at depth; false when the picture cannot be shown
    // there. The caller sets the quad's clip.
    bool makeQuad(int32_t picture, const PixelBox& area, const WindowPixels& pixels, float depth,
                  DrawCommand& command) const;
    // The window pixels of box (already in window pixels) no longer hold the picture.
    void invalidate(int32_t picture, const PixelBox& box);
    void invalidateAll();
    // A new mode: every picture is invalid and holds no box; when the textures were lost with
    // the context, they are deleted first.
    void forget(RenderDriver& driver, bool texturesLost);
    // The live pictures with a texture, and those textures' bytes.
    void countTextures(int& pictures, size_t& bytes) const;

private:
    std::vector<KeptPicture> m_pictures;
};
