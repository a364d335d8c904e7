#include "graphics/GLImage.h"

#include "graphics/GLGraphics.h"

GLImage::GLImage(Graphics* owner, uint8_t* pixels, int width, int height)
    : m_owner(owner), m_pixels(pixels), m_width(width), m_height(height),
      m_texWidth(paddedSide(width)), m_texHeight(paddedSide(height)) {
    const float texWidth = static_cast<float>(m_texWidth);
    const float texHeight = static_cast<float>(m_texHeight);
    m_texRect = Rect(0.5f / texWidth, 0.5f / texHeight,
                     static_cast<float>(width) / texWidth - 0.5f / texWidth,
                     static_cast<float>(height) / texHeight - 0.5f / texHeight);
}

int GLImage::paddedSide(int side) {
    int result = 1;
    while (result < side) {
        result *= 2;
    }
    return result;
}

GLImage::~GLImage() {
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    graphics->removeImage(this);
    delete[] m_pixels;
    deleteTexture();
}

void GLImage::finishLoad() {
    upload();
}

Vector3 GLImage::getCenter() const {
    return Vector3(static_cast<float>(m_width) * 0.5f, static_cast<float>(m_height) * 0.5f, 0.0f);
}

void GLImage::deleteTexture() {
    if (m_texture == 0) {
        return;
    }
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    // Without a context the name died with it; deleting it now would reach a stranger's.
    if (graphics->hasContext()) {
        graphics->getDriver()->deleteTexture(m_texture);
    }
    m_texture = 0;
}

void GLImage::upload() {
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    if (!graphics->hasContext()) {
        return;
    }
    deleteTexture();
    RenderDriver* driver = graphics->getDriver();
    m_texture = driver->createTexture();
    driver->bindTexture(m_texture);
    driver->uploadTexture(m_texWidth, m_texHeight, RenderDriver::PixelFormat::BGRA, m_pixels,
                          RenderDriver::Filter::Linear, true);
}

Rect GLImage::mapSourceRect(const Rect& r) const {
    const float width = static_cast<float>(m_width);
    const float height = static_cast<float>(m_height);
    const float texWidth = static_cast<float>(m_texWidth);
    const float texHeight = static_cast<float>(m_texHeight);
    return Rect(m_texRect.x1 + r.x1 * width / texWidth, m_texRect.y1 + r.y1 * height / texHeight,
                m_texRect.x2 - (1.0f - r.x2) * width / texWidth,
                m_texRect.y2 - (1.0f - r.y2) * height / texHeight);
}
