/*
 * Keeps the pictures in slots of one vector, a picture's number being its index plus one, and
 * answers whether and how each may be shown. Nothing here sets valid to true: a slot starts
 * invalid and becomes showable only through the access that at() and all() give. From then on
 * invalidate() gathers stale boxes in it, and isValid() and makeQuad() refuse it while one is
 * pending.
 */
#include "graphics/KeptPictures.h"

#include "graphics/Matrix.h"
#include "graphics/RenderDriver.h"

int32_t KeptPictures::create() {
    // The first dead slot is reused: with pictures 1 to 3 and 2 removed, the next number is 2.
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        if (!m_pictures[i].live) {
            m_pictures[i] = KeptPicture();
            m_pictures[i].live = true;
            return static_cast<int32_t>(i) + 1;
        }
    }
    // Growing the vector may move the slots, so a pointer from at() must not be held across
    // create().
    m_pictures.emplace_back();
    m_pictures.back().live = true;
    return static_cast<int32_t>(m_pictures.size());
}

uint32_t KeptPictures::remove(int32_t picture) {
    KeptPicture* p = at(picture);
    if (p == nullptr) {
        return 0;
    }
    // The slot is emptied but stays in the vector, so that higher numbers still name their own
    // pictures.
    const uint32_t texture = p->texture;
    *p = KeptPicture();
    return texture;
}

bool KeptPictures::any() const {
    for (const KeptPicture& p : m_pictures) {
        if (p.live) {
            return true;
        }
    }
    return false;
}

KeptPicture* KeptPictures::at(int32_t picture) {
    if (picture <= 0 || static_cast<size_t>(picture) > m_pictures.size() ||
        !m_pictures[static_cast<size_t>(picture) - 1].live) {
        return nullptr;
    }
    return &m_pictures[static_cast<size_t>(picture) - 1];
}

const KeptPicture* KeptPictures::at(int32_t picture) const {
    return const_cast<KeptPictures*>(this)->at(picture);
}

bool KeptPictures::isValid(int32_t picture) const {
    const KeptPicture* p = at(picture);
    return p != nullptr && p->valid && p->dirtyCount == 0;
}

uint32_t KeptPictures::getTexture(int32_t picture) const {
    const KeptPicture* p = at(picture);
    return p != nullptr ? p->texture : 0;
}

bool KeptPictures::makeQuad(int32_t picture, const PixelBox& area, const WindowPixels& pixels,
                            float depth, DrawCommand& command) const {
    const KeptPicture* p = at(picture);
    if (p == nullptr || !p->valid || p->dirtyCount > 0 || p->texture == 0) {
        return false;
    }
    if (area.isEmpty() || !(area == p->box)) {
        return false;
    }
    // The quad's corners on the box's pixel edges, as the projection and viewport map logical
    // units to pixels, so each pixel samples its own texel.
    const PixelBox& viewport = pixels.viewport;
    const float unitsX =
        static_cast<float>(pixels.logicalWidth) / static_cast<float>(viewport.width);
    const float unitsY =
        static_cast<float>(pixels.logicalHeight) / static_cast<float>(viewport.height);
    // With 800 logical units over a viewport 1600 pixels wide at x 0, unitsX is 0.5 and pixel edge
    // 100 lands on 50.
    const auto logicalX = [&](int x) { return static_cast<float>(x - viewport.x) * unitsX; };
    const auto logicalY = [&](int y) {
        return static_cast<float>(viewport.y + viewport.height - y) * unitsY;
    };
    command.depth = depth;
    command.texture = p->texture;
    command.texRect[0] = 0.0f;
    // The texture may be larger than the box and its first row is the box's bottom one, so the top
    // edge samples at height over textureHeight: 300 rows in a 512 texture give about 0.586.
    command.texRect[1] = static_cast<float>(area.height) / static_cast<float>(p->textureHeight);
    command.texRect[2] = static_cast<float>(area.width) / static_cast<float>(p->textureWidth);
    command.texRect[3] = 0.0f;
    command.quad[0] = logicalX(area.x);
    command.quad[1] = logicalY(area.y + area.height);
    command.quad[2] = logicalX(area.x + area.width);
    command.quad[3] = logicalY(area.y);
    setIdentity(command.matrix);
    command.matrix[14] = command.depth;
    for (float& c : command.colour) {
        c = 1.0f;
    }
    command.opaque = true;
    return true;
}

void KeptPictures::invalidate(int32_t picture, const PixelBox& windowBox) {
    KeptPicture* p = at(picture);
    if (p == nullptr || !p->valid) {
        return;
    }
    const PixelBox box = windowBox.intersect(p->box);
    if (box.isEmpty()) {
        return;
    }
    for (int i = 0; i < p->dirtyCount; ++i) {
        if (p->dirty[i].contains(box)) {
            return;
        }
    }
    // With all 24 places taken, a further part makes the whole picture invalid, so that no stale
    // pixels go unrecorded.
    if (p->dirtyCount == KeptPicture::kMaxDirty) {
        p->valid = false;
        p->dirtyCount = 0;
        return;
    }
    p->dirty[p->dirtyCount] = box;
    // The place may still hold an earlier part's mark, since resetting dirtyCount leaves the array
    // as it was.
    p->dirtyTaken[p->dirtyCount] = false;
    ++p->dirtyCount;
}

void KeptPictures::invalidateAll() {
    for (KeptPicture& p : m_pictures) {
        p.valid = false;
        p.dirtyCount = 0;
    }
}

void KeptPictures::forget(RenderDriver& driver, bool texturesLost) {
    for (KeptPicture& p : m_pictures) {
        if (!p.live) {
            continue;
        }
        if (texturesLost && p.texture != 0) {
            driver.deleteTexture(p.texture);
            p.texture = 0;
        }
        p.valid = false;
        p.dirtyCount = 0;
        p.box = PixelBox();
    }
}

void KeptPictures::countTextures(int& pictures, size_t& bytes) const {
    for (const KeptPicture& p : m_pictures) {
        if (p.live && p.texture != 0) {
            ++pictures;
            // Adds to the caller's totals without clearing them; a 512 x 256 texture adds 524288
            // bytes.
            bytes += static_cast<size_t>(p.textureWidth) * static_cast<size_t>(p.textureHeight) * 4;
        }
    }
}
