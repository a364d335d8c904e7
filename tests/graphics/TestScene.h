#pragma once

#include "app/DrawHandler.h"
#include "core/Color.h"
#include "core/String.h"
#include "core/Vector3.h"
#include "graphics/Rect.h"

class Font;
class Graphics;
class Image;
class Sprite;

// A scene that exercises every kind of draw the renderer has, laid out in the 800 x 600
// logical space so that a few pixel probes can tell whether it came out right: a four-colour
// image with each flip, a tiled image cut at the edges, sprite frames, tinted text plain and
// centred, a clipped square, two overlapping quads queued against their depth order, and a
// line. Its images are made in code, so it needs nothing but the font.
//
// Positions below are logical units; probes name points whose colour is known. A draw handler,
// so the application can show it; reference-counted like every handler.
class TestScene : public DrawHandler {
public:
    // Quadrant colours of the flip image, as 0xRRGGBB.
    static const unsigned kTopLeft = 0xFF0000;
    static const unsigned kTopRight = 0x00FF00;
    static const unsigned kBottomLeft = 0x0000FF;
    static const unsigned kBottomRight = 0xFFFF00;

    static const int kFlipImageWidth = 100;
    static const int kFlipImageHeight = 50;
    // Top-left corner of the image drawn with flip f (0..3).
    static Vector3 flipImageCorner(int flip) { return Vector3(20.0f + 120.0f * flip, 20.0f); }

    // The background every probe outside the drawings sees.
    static Color background() { return Color(0.15f, 0.15f, 0.15f, 1.0f); }

    // The clipped square: a magenta square of 140 from (260, 260) cut to the clip.
    static Rect clipRect() { return Rect(300, 300, 360, 360); }
    static Rect clippedSquare() { return Rect(260, 260, 400, 400); }
    static Color clippedColour() { return Color(1, 0, 1, 1); }

    // The overlap: red queued first at z 0.5, green queued later at z 0.25, so red is in front.
    static Rect frontQuad() { return Rect(500, 300, 600, 400); }
    static Rect backQuad() { return Rect(550, 350, 650, 450); }

    static const char* plainText() { return "Plain text at 12, tinted yellow"; }
    static Vector3 plainTextCorner() { return Vector3(20, 180); }
    static Color plainTint() { return Color(1, 1, 0, 1); }
    static const char* centredText() { return "Centred text at 14"; }
    // The centre of the top of the centred line.
    static Vector3 centredTextTop() { return Vector3(400, 230); }
    static Color centredTint() { return Color(0, 1, 1, 1); }

    // Makes the images (uploaded at once; call on the main thread after the first video mode)
    // and takes the two fonts.
    explicit TestScene(Graphics* graphics);
    ~TestScene() override;

    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    // Draws the scene and lets the handlers behind it draw too.
    bool draw(Application* app, Graphics* graphics) override;
    void draw(Graphics* graphics);

    Font* getPlainFont() const { return m_plainFont; }
    Font* getCentredFont() const { return m_centredFont; }
    Image* getFlipImage() const { return m_flipImage; }
    Image* getTileImage() const { return m_tileImage; }
    Image* getSheetImage() const { return m_sheetImage; }

private:
    Image* m_flipImage;
    Image* m_tileImage;
    Image* m_sheetImage;
    Sprite* m_sprite;
    Font* m_plainFont;
    Font* m_centredFont;
};
