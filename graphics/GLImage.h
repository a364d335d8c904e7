#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Image.h"
#include "graphics/Rect.h"

class Graphics;

// An image as an OpenGL texture. Born on the loader thread (Graphics::createImage) with its
// decoded pixels and no texture; upload() runs on the main thread from finishLoad, makes the
// texture and lets the pixels go, so no image is held twice. A video-mode change that loses the
// textures (a restart of SDL video) first reads each texture back into pixels, and uploads
// them again in the new context: no file is read twice, and the pixels are held only across
// the change.
//
// Pixels: texWidth x texHeight x 4 bytes in the order blue, green, red, alpha, the image in the
// top-left width x height corner; the texture sides are the image's own where the driver takes
// any size, else the powers of two at least as large. The texture rectangle holds the centres of
// the outermost texels of the image, so linear filtering never reaches the padding.
//
// Which parts are wholly transparent is noted at birth, in cells of 4 x 4 texels, so that a draw
// can leave out the margins of a picture that show nothing (visiblePart).
class GLImage : public Image {
public:
    // Takes ownership of pixels (allocated with new uint8_t[]), already laid out as above in a
    // texture of texWidth x texHeight. owner is the GLGraphics that created it and must outlive
    // it.
    GLImage(Graphics* owner, uint8_t* pixels, int width, int height, int texWidth, int texHeight);
    ~GLImage() override;

    GLImage(const GLImage&) = delete;
    GLImage& operator=(const GLImage&) = delete;

    void finishLoad() override;
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    Vector3 getCenter() const override;

    // Makes the texture from the held pixels, deleting any texture made before (a video-mode
    // change may reach an image whose first upload is still pending), then lets the pixels go.
    // Without held pixels (uploaded already) nothing happens. Main thread only.
    void upload();
    // Reads the texture back into held pixels, for a video restart that is about to lose it
    // (main thread, live context); nothing when the pixels are held or there is no texture.
    void holdPixels();
    // Deletes the texture (main thread, live context) and sets the name to 0.
    void deleteTexture();
    // 0 before the first upload.
    uint32_t getTexture() const { return m_texture; }

    // Texture coordinates of a part of the image given in normalised image coordinates, every
    // edge inset by half a texel.
    Rect mapSourceRect(const Rect& source) const;

    // The padded length of a side of side pixels: the least power of two >= side, 1 for none.
    static int paddedSide(int side);

    // The part of source (normalised image coordinates, x1 < x2, y1 < y2) outside which every
    // texel is wholly transparent, with two texels more on each side so that linear filtering
    // outside it reads only transparent texels; source itself where nothing can be left out.
    // False when no texel of source shows at all.
    // Answers repeat from a small cache (main thread only).
    bool visiblePart(const Rect& source, Rect& visible) const;

    int getTextureWidth() const { return m_texWidth; }
    int getTextureHeight() const { return m_texHeight; }
    const Rect& getTextureRect() const { return m_texRect; }
    // The held pixels, null once uploaded.
    const uint8_t* getPixels() const { return m_pixels; }

private:
    Graphics* m_owner;
    uint32_t m_texture = 0;
    uint8_t* m_pixels;
    int m_width;
    int m_height;
    int m_texWidth;
    int m_texHeight;
    Rect m_texRect;
    // One byte a cell of kCellSide x kCellSide texels, rows top down: 1 when a texel of it is not
    // wholly transparent. Empty when every cell shows.
    static constexpr int kCellSide = 4;
    std::vector<uint8_t> m_cells;
    int m_cellColumns = 0;
    int m_cellRows = 0;
    // The parts asked for last (a sprite's frames, the whole picture), by a hash of the part.
    struct VisibleAnswer {
        Rect source;
        Rect visible;
        bool shows = false;
        bool used = false;
    };
    static constexpr size_t kAnswers = 256;
    mutable std::vector<VisibleAnswer> m_answers;

    bool findVisiblePart(const Rect& source, Rect& visible) const;
};
