#include "tools/assetgen/GameArt.h"

#include "tools/assetgen/ArtBrushes.h"
#include "tools/assetgen/ArtPi.h"

#include <cmath>

namespace {

using Recipe = std::vector<std::string>;

// The silver bar's own rows, atop the floor that continues it. A board of
// three columns (224 units) scales the 128-wide picture by 1.75 and shows
// 64 / 1.75 = 37 rows of it.
const double kSilverBarRows = 16.0;

// Where the globe's sphere sits inside its picture. The game draws the
// picture centred 39 units below the piece it holds, scaled by 1.8181, and
// the panel's next-piece globe unscaled about 20 units below its piece; a
// sphere about 21 px above the picture's centre and a little wider than a
// piece serves both.
constexpr double kSphereRise = 39.0 / 1.8181;
constexpr double kSphereRadius = 18.0;

void glassDome(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2;
    const double cy = c.height() / 2 - kSphereRise;
    const double r = kSphereRadius;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.9, 1, 0.55);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.25, cy - r * 0.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, r * 0.38, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

void robotFrame(Canvas& c, int frame, double x0, double cell) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    const double arm = std::sin(frame * kPi / 3) * 8;
    cairo_save(cr);
    cairo_translate(cr, x0, 0);
    c.roundedRect(cell * 0.2, h * 0.35, cell * 0.6, h * 0.5, 8);
    silverFill(c, h * 0.35, h * 0.85, 0);
    cairo_fill_preserve(cr);
    c.setColour(kNavy);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.roundedRect(cell * 0.28, h * 0.08, cell * 0.44, h * 0.3, 6);
    silverFill(c, h * 0.08, h * 0.38, 1);
    cairo_fill_preserve(cr);
    c.setColour(kNavy);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cell / 2 + side * cell * 0.1, h * 0.22, 4, 0, 2 * kPi);
        c.setColour(frame % 3 == 0 ? rgb255(255, 80, 40) : rgb255(80, 200, 255));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cell * 0.8, h * 0.5);
    cairo_line_to(cr, cell * 0.95, h * 0.5 + arm);
    cairo_move_to(cr, cell * 0.2, h * 0.5);
    cairo_line_to(cr, cell * 0.05, h * 0.5 - arm);
    c.setColour(kNavy);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    c.fillRect(cell * 0.3, h * 0.85, cell * 0.12, h * 0.12, kSilverDark);
    c.fillRect(cell * 0.58, h * 0.85, cell * 0.12, h * 0.12, kSilverDark);
    cairo_restore(cr);
}

void barrelFrame(Canvas& c, int frame, double x0, double cell) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    const double recoil = frame == 0 ? 0 : (5 - frame) * 3;
    cairo_save(cr);
    cairo_translate(cr, x0, recoil);
    c.roundedRect(cell * 0.25, 4, cell * 0.5, h - 12, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(cell * 0.25, 0, cell * 0.75, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.5, 0.58);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.96, 0.97, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.4, 0.44, 0.52);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 3; ++i) {
        c.fillRect(cell * 0.22, 14 + i * 30, cell * 0.56, 6, blueAccent());
    }
    if (frame > 0) {
        cairo_arc(cr, cell / 2, 6, 6 + frame * 2, 0, 2 * kPi);
        c.setColour(rgb255(255, 240, 180), 0.18 * frame);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void paused(Canvas& c) {
    // The pause menu's buttons stand in a column below the caption, from
    // about 82 to 232 px down this picture; the panel frames them all.
    panel(c, 3, 18, rgb255(14, 28, 64), 0.85);
    cairo_new_path(c.cr());
    c.textPath("Paused", 56, c.width() / 2, 44);
    c.setColour(rgb255(255, 255, 255));
    cairo_fill(c.cr());
}

void bonusPanel(Canvas& c) {
    panel(c, 3, 20, rgb255(14, 28, 64), 0.88);
    cairo_new_path(c.cr());
    c.textPath("Level Bonus", 34, c.width() / 2, 36);
    c.setColour(rgb255(255, 214, 60));
    cairo_fill(c.cr());
    // The tally draws its numbers from x 338 with their tops at these rows;
    // each caption sits on its number's middle, clear of the panel's centre.
    const struct {
        const char* text;
        double top;
    } captions[] = {{"Clear Bonus", 145}, {"Bloops Used", 200}, {"Shot Bonus", 265}};
    for (const auto& caption : captions) {
        const double size = 22;
        cairo_new_path(c.cr());
        c.textPath(caption.text, size, 32 + c.textWidth(caption.text, size) / 2, caption.top + 11);
        c.setColour(rgb255(170, 200, 250));
        cairo_fill(c.cr());
    }
}

// The spider's strand: a flat colour the window tests probe for.
const Rgb kWebStrand = rgb255(236, 240, 252);
constexpr double kWebStrandWidth = 6;
// How far down its frame the full strand reaches: 64 units at 1.5 times.
constexpr double kWebReach = 43;
const Rgb kCornerKnotColour = rgb255(222, 228, 246);
constexpr double kCornerKnot = 10;

// A strip of frames, each clipped to its own cell and gutter.
void frameStrip(Canvas& c, const Recipe& art) {
    cairo_t* cr = c.cr();
    const std::string& what = art[1];
    const double w = c.width(), h = c.height();
    const int frames = argInt(art, 2, 1);
    const double cell = w / frames;
    for (int f = 0; f < frames; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, f * cell + 2, 2, cell - 4, h - 4);
        cairo_clip(cr);
        what == "barrel" ? barrelFrame(c, f, f * cell, cell) : robotFrame(c, f, f * cell, cell);
        cairo_restore(cr);
    }
}

void glass(Canvas& c, const Recipe&) {
    glassDome(c);
}

void gunWindow(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
    cairo_arc_negative(cr, w / 2, h / 2, w / 2 - 9, 2 * kPi, 0);
    silverFill(c, 0, h, 0);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 9, 0, 2 * kPi);
    c.setColour(rgb255(12, 20, 44), 0.5);
    cairo_fill(cr);
}

void globe(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double cy = h / 2 - kSphereRise;
    cairo_arc(cr, w / 2, cy, kSphereRadius - 1.5, 0, 2 * kPi);
    c.setColour(rgb255(12, 20, 44), 0.45);
    cairo_fill_preserve(cr);
    silverFill(c, cy - kSphereRadius, cy + kSphereRadius, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void redBlocks(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    for (int row = 0; row < 2; ++row) {
        for (int i = -1; i < 3; ++i) {
            const double x = i * 32 + (row ? 16 : 0);
            c.roundedRect(x + 1, row * 16 + 1, 30, 14, 2);
            c.verticalGradient(row * 16, row * 16 + 16, rgb255(200, 50, 40), rgb255(120, 20, 18));
            cairo_fill(cr);
        }
    }
}

// The bar is its top kSilverBarRows; the floor below it shows only on a
// narrow board, where the bar is drawn short and the floor must still reach
// the board's bottom edge.
void silverBar(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, kSilverBarRows);
    silverFill(c, 0, kSilverBarRows, 0);
    cairo_fill(cr);
    c.fillRect(0, kSilverBarRows - 1.5, w, 1.5, kSilverDark);
    c.fillRect(0, kSilverBarRows, w, h - kSilverBarRows, silverFace());
}

void metalPress(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    silverFill(c, 0, h, 2);
    cairo_fill(cr);
    for (int i = 0; i < 16; ++i) {
        c.fillRect(i * 32 + 14, 8, 4, h - 20, kSilverDark);
    }
    c.fillRect(0, h - 10, w, 10, kNavy);
}

void screw(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(3, 0, w - 6, h, 2);
    silverFill(c, 0, h, 0);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 3, i * 8 + 2);
        cairo_line_to(cr, w - 3, i * 8 + 6);
    }
    c.setColour(kSilverDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void pausedPanel(Canvas& c, const Recipe&) {
    paused(c);
}

void bonus(Canvas& c, const Recipe&) {
    bonusPanel(c);
}

void webBackground(Canvas& c, const Recipe&) {
    const double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, rgb255(14, 18, 30), 0.0);
    web(c, w / 2, h * 0.1, w * 0.95, 16, 11, 0.4);
}

// The strand leaves the spider at the frame's top edge and runs down its
// centre line, a third longer each frame; the last one reaches the aimed
// cell (drawn 1.5 times as long) and ends in a small web.
void webShoot(Canvas& c, const Recipe& art) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const int frames = argInt(art, 2, 1);
    const double cell = w / frames;
    for (int f = 0; f < frames; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, f * cell + 2, 2, cell - 4, h - 4);
        cairo_clip(cr);
        const double reach = kWebReach * (f + 1) / frames;
        const double cx = f * cell + cell / 2;
        if (f == frames - 1) {
            web(c, cx, reach, cell * 0.2, 8, 2, 0.95);
        }
        c.fillRect(cx - kWebStrandWidth / 2, 2, kWebStrandWidth, reach - 2, kWebStrand);
        cairo_restore(cr);
    }
}

void hilite(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_arc(cr, w / 2, h / 2, w / 2 - 3, 0, 2 * kPi);
    c.setColour(rgb255(255, 255, 255), 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void cornerWeb(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    web(c, 0, h, w, 8, 4, 0.85);
    // A solid knot where the web is tied to the corner.
    cairo_move_to(cr, 0, h);
    cairo_arc_negative(cr, 0, h, kCornerKnot, 0, -kPi / 2);
    cairo_close_path(cr);
    c.setColour(kCornerKnotColour);
    cairo_fill(cr);
}

void cellMarker(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(3, 3, w - 6, h - 6, 10);
    c.setColour(rgb255(90, 220, 90));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void eraser(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.6);
    c.roundedRect(-24, -12, 48, 24, 5);
    c.setColour(rgb255(240, 130, 150));
    cairo_fill_preserve(cr);
    c.setColour(rgb255(120, 40, 60));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.fillRect(8, -12, 16, 24, rgb255(70, 110, 200));
    cairo_restore(cr);
}

struct GamePainter {
    const char* m_name;
    void (*m_paint)(Canvas& c, const Recipe& art);
};

const GamePainter kGamePainters[] = {
    {"barrel", frameStrip},      {"robot", frameStrip},      {"glass", glass},
    {"gun_window", gunWindow},   {"globe", globe},           {"redblocks", redBlocks},
    {"silver_bar", silverBar},   {"metalpress", metalPress}, {"screw", screw},
    {"paused", pausedPanel},     {"bonus", bonus},           {"web_background", webBackground},
    {"web_shoot", webShoot},     {"hilite", hilite},         {"corner_web", cornerWeb},
    {"cell_marker", cellMarker}, {"eraser", eraser},
};

} // namespace

bool paintGame(Canvas& c, const std::vector<std::string>& art) {
    const std::string& what = art[1];
    for (const GamePainter& painter : kGamePainters) {
        if (what == painter.m_name) {
            painter.m_paint(c, art);
            return true;
        }
    }
    return false;
}
