#pragma once

#include <cstdint>

#include "graphics/Image.h"
#include "graphics/Rect.h"

class Graphics;

// An image kept as decoded pixels for its whole life, padded to power-of-two sides, plus the
// OpenGL texture made from them. Born on the loader thread (Graphics::createImage) with no
// texture; upload() runs on the main thread from finishLoad and again after every video-mode
// change that lost the textures, so no file is read twice.
//
// Pixels: texWidth x texHeight x 4 bytes in the order blue, green, red, alpha, the image in the
// top-left width x height corner. The texture rectangle holds the centres of the outermost
// texels of the image, so linear filtering never reaches the padding.
class GLImage : public Image {
public:
    // Takes ownership of pixels (allocated with new uint8_t[]), already laid out as above.
    // owner is the GLGraphics that created it and must outlive it.
    GLImage(Graphics* owner, uint8_t* pixels, int width, int height);
    ~GLImage() override;

    GLImage(const GLImage&) = delete;
    GLImage& operator=(const GLImage&) = delete;

    void finishLoad() override;
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    Vector3 getCenter() const override;

    // Makes the texture from the kept pixels, deleting any texture made before (a video-mode
    // change may reach an image whose first upload is still pending). Main thread only.
    void upload();
    // Deletes the texture (main thread, live context) and sets the name to 0.
    void deleteTexture();
    // 0 before the first upload.
    uint32_t getTexture() const { return m_texture; }

    // Texture coordinates of a part of the image given in normalised image coordinates, every
    // edge inset by half a texel.
    Rect mapSourceRect(const Rect& source) const;

    // The padded length of a side of side pixels: the least power of two >= side, 1 for none.
    static int paddedSide(int side);

    int getTextureWidth() const { return m_texWidth; }
    int getTextureHeight() const { return m_texHeight; }
    const Rect& getTextureRect() const { return m_texRect; }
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
};
