// One image being drawn: a Cairo ARGB32 surface in pixels, origin top-left,
// with the helpers the painters share (colours, rounded shapes, lettering
// in the game font) and the writers for the two file formats. Owns its
// surface and context.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    double m_r = 0, m_g = 0, m_b = 0; // 0..1
};

Rgb rgb255(int r, int g, int b);
Rgb mix(const Rgb& a, const Rgb& b, double t); // t = 0 gives a
Rgb lighter(const Rgb& c, double amount);      // towards white
Rgb darker(const Rgb& c, double amount);       // towards black
Rgb hsv(double hueDegrees, double saturation, double value);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void setColour(const Rgb& c, double alpha = 1.0);
    void fillRect(double x, double y, double w, double h, const Rgb& c, double alpha = 1.0);
    void roundedRect(double x, double y, double w, double h, double radius); // path only
    void verticalGradient(double y0, double y1, const Rgb& top, const Rgb& bottom,
                          double alpha = 1);

    // Lettering from VeraBd.ttf as outlines. The box is centred on (cx, cy);
    // returns the text's ink width in pixels.
    double textPath(const std::string& text, double size, double cx, double cy);
    double textWidth(const std::string& text, double size);

    // Raw access for pixel painters: premultiplied native ARGB words.
    uint32_t* pixels();
    int stride() const; // in words
    void flush();
    void markDirty();

    // Un-premultiplied RGBA rows; transparent pixels take the colour of the
    // nearest visible one so that filtering never pulls in a dark fringe.
    std::vector<uint8_t> rgba();

    bool writePng(const std::string& path);
    // Baseline JPEG, quality 90, slow integer DCT; every channel is lifted
    // to at least kJpegFloor because the game turns decoded black into holes.
    bool writeJpeg(const std::string& path);

    static constexpr int kJpegFloor = 20;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// The game font file, set once before any thread draws.
void setFontFile(const std::string& path);
