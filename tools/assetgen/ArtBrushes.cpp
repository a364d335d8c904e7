/*
 * Reads words and numbers out of a split recipe, and draws the silver shading, panels and webs
 * that painters share. The brushes work on the canvas's own cairo context and change its source or
 * line width without restoring them, so a caller sets its own before drawing on.
 */
#include "tools/assetgen/ArtBrushes.h"

#include "tools/assetgen/ArtPi.h"

#include <cmath>
#include <cstdlib>

std::string joinFrom(const std::vector<std::string>& words, size_t first) {
    std::string out;
    for (size_t i = first; i < words.size(); ++i) {
        out += (i > first ? " " : "") + words[i];
    }
    return out;
}

// The fallback covers a missing word only: a word that is present but not numeric comes back from
// atoi as 0.
int argInt(const std::vector<std::string>& art, size_t i, int fallback) {
    return i < art.size() ? std::atoi(art[i].c_str()) : fallback;
}

void silverFill(Canvas& c, double y0, double y1, int state) {
    const Rgb top = state == 1 ? lighter(silverFace(), 0.5) : kSilverLight;
    const Rgb mid = state == 2 ? darker(silverFace(), 0.12) : silverFace();
    const Rgb bottom = state == 2 ? kSilverDark : mix(silverFace(), kSilverDark, 0.6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.m_r, top.m_g, top.m_b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, mid.m_r, mid.m_g, mid.m_b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.m_r, bottom.m_g, bottom.m_b);
    cairo_set_source(c.cr(), p);
    // The context holds its own reference to the pattern, so ours can go before the caller fills.
    cairo_pattern_destroy(p);
}

void panel(Canvas& c, double inset, double radius, const Rgb& fill, double alpha) {
    cairo_t* cr = c.cr();
    c.roundedRect(inset, inset, c.width() - 2 * inset, c.height() - 2 * inset, radius);
    c.setColour(fill, alpha);
    // The path is kept so the stroke can follow it. The 2-pixel line straddles the edge, so an
    // inset below 1 would lose part of it.
    cairo_fill_preserve(cr);
    c.setColour(blueAccent());
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void silverPanel(Canvas& c, double inset, double radius) {
    cairo_t* cr = c.cr();
    c.roundedRect(inset, inset, c.width() - 2 * inset, c.height() - 2 * inset, radius);
    silverFill(c, 0, c.height(), 0);
    cairo_fill_preserve(cr);
    c.setColour(kSilverDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void web(Canvas& c, double cx, double cy, double radius, int spokes, int rings, double alpha) {
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_set_line_width(cr, 1.3);
    for (int i = 0; i < spokes; ++i) {
        const double a = i * 2 * kPi / spokes;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * radius, cy + std::sin(a) * radius);
    }
    for (int k = 1; k <= rings; ++k) {
        const double r = radius * k / rings;
        // Running to i == spokes returns to the first spoke and closes the ring.
        for (int i = 0; i <= spokes; ++i) {
            const double a = i * 2 * kPi / spokes;
            const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                const double am = (i - 0.5) * 2 * kPi / spokes;
                // Both control points sit midway between spokes at 0.9 of the radius, which pulls
                // the thread inwards.
                cairo_curve_to(cr, cx + std::cos(am) * r * 0.9, cy + std::sin(am) * r * 0.9,
                               cx + std::cos(am) * r * 0.9, cy + std::sin(am) * r * 0.9, x, y);
            }
        }
    }
    cairo_stroke(cr);
}
