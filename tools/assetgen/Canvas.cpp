/*
 * Draws shapes, gradients and font outlines on a premultiplied Cairo surface and exports the
 * result as PNG or JPEG. Both writers go through rgba(), which flushes Cairo, divides the alpha
 * back out and spreads colour into transparent pixels. Measuring and drawing text share a
 * per-thread font, opened on first use from one global path, so setFontFile has to run before any
 * lettering. Path helpers only build the current path and leave the filling to the caller. Code
 * that writes through pixels() needs flush() before and markDirty() after.
 */
#include "tools/assetgen/Canvas.h"

#include "tools/assetgen/ArtPi.h"
#include "tools/png/PngWriter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

// Read when a thread first builds its ThreadFont; a later change does not reach threads that
// already have one.
std::string g_fontFile;

// FreeType faces must not be shared between threads, so each worker keeps
// its own library, face and Cairo font face for the life of the thread.
struct ThreadFont {
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    cairo_font_face_t* m_cairoFace = nullptr;

    ThreadFont() {
        // An early return leaves m_cairoFace null, which is how selectFont learns that the font is
        // unusable.
        if (FT_Init_FreeType(&m_library) != 0) {
            return;
        }
        if (FT_New_Face(m_library, g_fontFile.c_str(), 0, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        m_cairoFace = cairo_ft_font_face_create_for_ft_face(m_face, 0);
    }
    ~ThreadFont() {
        if (m_cairoFace != nullptr) {
            cairo_font_face_destroy(m_cairoFace);
        }
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }
};

// The font is built on a thread's first call, and a failed load is not retried on that thread.
cairo_font_face_t* threadFontFace() {
    thread_local ThreadFont font;
    return font.m_cairoFace;
}

// Ends the process when the font cannot be opened, so callers have no failure to check. Hinting is
// off so that outlines and widths are not snapped to whole pixels.
void selectFont(cairo_t* cr, double size) {
    cairo_font_face_t* face = threadFontFace();
    if (face == nullptr) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", g_fontFile.c_str());
        std::exit(1);
    }
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace

void setFontFile(const std::string& path) {
    g_fontFile = path;
}

Rgb rgb255(int r, int g, int b) {
    return Rgb{r / 255.0, g / 255.0, b / 255.0};
}

// Nothing clamps t, so values outside 0..1 run past the two colours.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return Rgb{a.m_r + (b.m_r - a.m_r) * t, a.m_g + (b.m_g - a.m_g) * t,
               a.m_b + (b.m_b - a.m_b) * t};
}

Rgb lighter(const Rgb& c, double amount) {
    return mix(c, Rgb{1, 1, 1}, amount);
}

Rgb darker(const Rgb& c, double amount) {
    return mix(c, Rgb{0, 0, 0}, amount);
}

Rgb hsv(double hue, double s, double v) {
    // The double fmod brings negative angles into range before the split into six sectors: -30
    // becomes 330, then 5.5, so i = 5 and f = 0.5. With full saturation and value that gives (1,
    // 0, 0.5).
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const int i = static_cast<int>(hue);
    const double f = hue - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// m_cr is created from m_surface, so the surface has to stay declared before the context in the
// class.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::setColour(const Rgb& c, double alpha) {
    cairo_set_source_rgba(m_cr, c.m_r, c.m_g, c.m_b, alpha);
}

// Adds to the current path, so an unfilled path left by the caller is filled along with the
// rectangle.
void Canvas::fillRect(double x, double y, double w, double h, const Rgb& c, double alpha) {
    cairo_rectangle(m_cr, x, y, w, h);
    setColour(c, alpha);
    cairo_fill(m_cr);
}

void Canvas::roundedRect(double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so opposite corners cannot overlap: a 10 x 4 box
    // asked for 5 gets 2.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to the previous current
    // point.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(m_cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(m_cr);
}

void Canvas::verticalGradient(double y0, double y1, const Rgb& top, const Rgb& bottom,
                              double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.m_r, top.m_g, top.m_b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.m_r, bottom.m_g, bottom.m_b, alpha);
    cairo_set_source(m_cr, p);
    // The context holds its own reference, so the gradient stays the source until another one is
    // set.
    cairo_pattern_destroy(p);
}

double Canvas::textWidth(const std::string& text, double size) {
    selectFont(m_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    return ext.width;
}

double Canvas::textPath(const std::string& text, double size, double cx, double cy) {
    selectFont(m_cr, size);
    cairo_text_extents_t ext, cap;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    // Lines sit on the capital height, so descenders do not lift a word.
    cairo_text_extents(m_cr, "H", &cap);
    // Subtracting the bearing centres the ink, not the pen position: width 40, bearing 3 and cx
    // 100 put the pen at 77 and the ink at 80 to 120. Vertically, a capital 10 high with bearing
    // -10 at cy 50 gets its baseline at 55.
    cairo_move_to(m_cr, cx - ext.width / 2 - ext.x_bearing, cy - cap.height / 2 - cap.y_bearing);
    cairo_text_path(m_cr, text.c_str());
    return ext.width;
}

uint32_t* Canvas::pixels() {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
}

int Canvas::stride() const {
    // Cairo reports bytes and may pad rows, so rows are stepped by this value and not by the
    // width.
    return cairo_image_surface_get_stride(m_surface) / 4;
}

void Canvas::flush() {
    cairo_surface_flush(m_surface);
}

void Canvas::markDirty() {
    cairo_surface_mark_dirty(m_surface);
}

std::vector<uint8_t> Canvas::rgba() {
    flush();
    const uint32_t* px = pixels();
    const int s = stride();
    const int w = m_width, h = m_height;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // For each pixel, the index of the visible pixel whose colour it carries; -1 means not reached
    // yet.
    std::vector<int> source(static_cast<size_t>(w) * h, -1);
    std::deque<int> frontier;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = px[y * s + x];
            const int a = static_cast<int>(v >> 24);
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const int comps[3] = {static_cast<int>((v >> 16) & 255),
                                  static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
            for (int i = 0; i < 3; ++i) {
                // Divides the alpha out with rounding: component 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. The cap keeps a component larger than its alpha within a byte.
                o[i] = static_cast<uint8_t>(std::min(255, (comps[i] * 255 + a / 2) / a));
            }
            o[3] = static_cast<uint8_t>(a);
            source[y * w + x] = y * w + x;
            // Visible pixels all enter the queue before the search starts, so the fill grows from
            // them at equal speed. A fully transparent image leaves the queue empty and stays all
            // zero.
            frontier.push_back(y * w + x);
        }
    }
    // Breadth-first from every visible pixel: each hole takes the colour of
    // the first visible pixel that reaches it.
    while (!frontier.empty()) {
        const int i = frontier.front();
        frontier.pop_front();
        const int x = i % w, y = i / w;
        const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : nb) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) {
                continue;
            }
            const int j = n[1] * w + n[0];
            // Skips visible pixels and filled holes alike, so each pixel is queued at most once
            // and the loop ends.
            if (source[j] >= 0) {
                continue;
            }
            source[j] = source[i];
            // Copies colour only; alpha stays 0, so the hole remains transparent in the PNG.
            for (int c = 0; c < 3; ++c) {
                out[static_cast<size_t>(j) * 4 + c] = out[static_cast<size_t>(source[i]) * 4 + c];
            }
            frontier.push_back(j);
        }
    }
    return out;
}

bool Canvas::writePng(const std::string& path) {
    const std::vector<uint8_t> data = rgba();
    // The leading :: picks the free function from PngWriter.h; without it the name would resolve
    // to this method.
    return ::writePng(path.c_str(), data.data(), m_width, m_height, m_width * 4);
}

// Alpha is dropped, so transparent pixels come out opaque in the colour rgba() spread into them.
bool Canvas::writeJpeg(const std::string& path) {
    const std::vector<uint8_t> data = rgba();
    std::vector<uint8_t> row(static_cast<size_t>(m_width) * 3);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(m_width);
    cinfo.image_height = static_cast<JDIMENSION>(m_height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Chooses its settings from in_color_space and resets the quality, so it belongs after the
    // former and before jpeg_set_quality.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const uint8_t* p = &data[(static_cast<size_t>(y) * m_width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Works per channel, so (0, 10, 200) is stored as (20, 20, 200).
                row[x * 3 + c] = std::max<uint8_t>(p[c], kJpegFloor);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing writes out the buffered bytes, so a failure at that point also makes the result
    // false.
    return std::fclose(file) == 0;
}
