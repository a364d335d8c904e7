/*
 * Builds three images in code and draws them, with text, a clipped square, overlapping quads and a
 * line, at fixed places in an 800 x 600 logical space. The constructor fills pixel buffers, turns
 * each into an image, cuts the sheet into a sprite and takes two fonts; the destructor releases
 * them all. Drawing works from top-left positions, which a helper negates into the anchors the
 * renderer takes.
 */
#include "tests/graphics/TestScene.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Sprite.h"

namespace {

// Pixels are built as 0xAARRGGBB words, which lie in memory as blue, green, red, alpha.
uint32_t opaque(unsigned rgb) {
    return 0xFF000000u | rgb;
}

// The byte count and row stride both follow from 4 bytes per pixel: a 100 x 50 image is 20000
// bytes in rows of 400. The caller owns the returned image and must release it.
Image* makeImage(Graphics* graphics, const std::vector<uint32_t>& pixels, int width, int height) {
    Image* image = graphics->createImage(pixels.data(), static_cast<int>(pixels.size() * 4), width,
                                         height, width * 4);
    image->finishLoad();
    return image;
}

Image* makeFlipImage(Graphics* graphics) {
    const int w = TestScene::kFlipImageWidth;
    const int h = TestScene::kFlipImageHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            const unsigned rgb = bottom ? (right ? TestScene::kBottomRight : TestScene::kBottomLeft)
                                        : (right ? TestScene::kTopRight : TestScene::kTopLeft);
            pixels[static_cast<size_t>(y) * w + x] = opaque(rgb);
        }
    }
    return makeImage(graphics, pixels, w, h);
}

// A 64 x 64 checker of four squares with a dark rim, so that the cut tiles show.
Image* makeTileImage(Graphics* graphics) {
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool rim = x < 2 || y < 2 || x > 61 || y > 61;
            // Light where x and y fall in the same half: (10, 10) and (40, 40) are light, (40, 10)
            // is dark.
            const bool light = (x < 32) == (y < 32);
            pixels[y * 64 + x] = opaque(rim ? 0x202020 : (light ? 0xE08030 : 0x905020));
        }
    }
    return makeImage(graphics, pixels, 64, 64);
}

// A sheet of 4 x 3 cells of 32 pixels, each its own colour with a black rim.
Image* makeSheetImage(Graphics* graphics) {
    static const unsigned kCells[12] = {0xE04040, 0xE0A040, 0xE0E040, 0x80E040, 0x40E080, 0x40E0E0,
                                        0x4080E0, 0x4040E0, 0xA040E0, 0xE040A0, 0xA0A0A0, 0xFFFFFF};
    std::vector<uint32_t> pixels(128 * 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            const int cx = x % 32;
            const int cy = y % 32;
            const bool rim = cx < 2 || cy < 2 || cx > 29 || cy > 29;
            // Cells are numbered row by row, matching the sprite's frames: pixel (40, 70) is in
            // row 2, column 1, so it takes entry 2 * 4 + 1 = 9.
            pixels[y * 128 + x] = opaque(rim ? 0x000000 : kCells[(y / 32) * 4 + x / 32]);
        }
    }
    return makeImage(graphics, pixels, 128, 96);
}

// Draws with the top-left corner of the drawing at (x, y): the anchor is the point that lands
// on the origin, so it is the corner negated.
Vector3 at(float x, float y, float z = 0.0f) {
    return Vector3(-x, -y, z);
}

void fillRect(Graphics* graphics, const Rect& r, const Color& colour, float z) {
    graphics->fillRect(colour, at(r.x1, r.y1, z), Vector3(r.x2 - r.x1, r.y2 - r.y1));
}

} // namespace

// Members are initialised in the order the class declares them, so m_sheetImage must stay declared
// before m_sprite, which is built from it.
TestScene::TestScene(Graphics* graphics)
    : m_flipImage(makeFlipImage(graphics)), m_tileImage(makeTileImage(graphics)),
      m_sheetImage(makeSheetImage(graphics)), m_sprite(new Sprite(m_sheetImage, 12, 3, 4)),
      m_plainFont(graphics->getFont("VeraBd.ttf", 12)),
      m_centredFont(graphics->getFont("VeraBd.ttf", 14)) {}

// The sprite holds its own reference to the sheet image, so the scene's reference is released
// separately.
TestScene::~TestScene() {
    m_centredFont->release();
    m_plainFont->release();
    m_sprite->release();
    m_sheetImage->release();
    m_tileImage->release();
    m_flipImage->release();
}

bool TestScene::draw(Application* /*app*/, Graphics* graphics) {
    draw(graphics);
    return false;
}

void TestScene::draw(Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    // Depth -0.9 puts the background behind the other drawings, whose z runs from 0 to 0.5.
    fillRect(graphics, Rect(0, 0, 800, 600), background(), -0.9f);

    for (int flip = 0; flip < 4; ++flip) {
        const Vector3 corner = flipImageCorner(flip);
        graphics->drawImage(m_flipImage, at(corner.x, corner.y), flip, white);
    }

    // The area is no multiple of the 64-unit tile: 150 across is two tiles and 22 units of a
    // third, 100 down is one tile and 36 units of a second.
    graphics->drawImageTiled(m_tileImage, at(520, 20), Vector3(150, 100), 0);

    const int frames[3] = {0, 5, 11};
    for (int i = 0; i < 3; ++i) {
        graphics->drawSpriteFrame(m_sprite, frames[i], at(20.0f + 50.0f * i, 100), 0, white);
    }
    graphics->drawSpriteFrameScaled(m_sprite, 7, at(170, 100), Vector3(64, 64), 0, white);

    const Vector3 plain = plainTextCorner();
    graphics->drawText(plainText(), m_plainFont, plainTint(), at(plain.x, plain.y));
    const Vector3 centred = centredTextTop();
    graphics->drawTextCentered(centredText(), m_centredFont, centredTint(),
                               at(centred.x, centred.y));

    // The clip must be cleared straight after the square, or the quads, which lie wholly outside
    // it, would not show.
    graphics->setClipRect(clipRect());
    fillRect(graphics, clippedSquare(), clippedColour(), 0.0f);
    graphics->clearClipRect();

    fillRect(graphics, frontQuad(), Color(1, 0, 0, 1), 0.5f);
    fillRect(graphics, backQuad(), Color(0, 1, 0, 1), 0.25f);

    graphics->drawLine(Vector3(250, 80), at(100, 500), white, 6);
}
