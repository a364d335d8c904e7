#pragma once

// A colour as four single-precision floats r, g, b, a, each nominally 0 to 1
// (a = 1 is opaque). A plain value record with public fields; nothing clamps.
// The default is transparent black.

class Color {
public:
    Color() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // All four components scaled, alpha included.
    Color operator*(float f) const { return Color(r * f, g * f, b * f, a * f); }
    Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
    Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
    // Component-wise product, for tinting.
    Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }

    float r;
    float g;
    float b;
    float a;
};

// Opaque white: an untinted picture, the plain text colour.
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// Opaque yellow, red and black: the highlighted text and the titles, the
// warnings, and the outlines and shadows under text.
const Color kYellow(1.0f, 1.0f, 0.0f, 1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);
