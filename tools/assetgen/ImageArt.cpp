#include "tools/assetgen/ImageArt.h"

#include "tools/assetgen/ArtPi.h"
#include "tools/assetgen/BackgroundArt.h"
#include "tools/assetgen/NameRandom.h"
#include "tools/assetgen/PieceArt.h"

#include <cmath>
#include <cstdlib>

namespace {

Rgb silverFace() {
    return rgb255(kSilverFace[0], kSilverFace[1], kSilverFace[2]);
}
Rgb blueAccent() {
    return rgb255(kBlueAccent[0], kBlueAccent[1], kBlueAccent[2]);
}
const Rgb kSilverDark = {0.55, 0.59, 0.66};
const Rgb kSilverLight = {0.97, 0.98, 1.0};
const Rgb kNavy = {0.09, 0.18, 0.38};
const Rgb kInk = {0.04, 0.04, 0.06};
const double kFrameBand = 6.0;
// The silver bar's own rows, atop the floor that continues it. A board of
// three columns (224 units) scales the 128-wide picture by 1.75 and shows
// 64 / 1.75 = 37 rows of it.
const double kSilverBarRows = 16.0;

std::string joinFrom(const std::vector<std::string>& words, size_t first) {
    std::string out;
    for (size_t i = first; i < words.size(); ++i) {
        out += (i > first ? " " : "") + words[i];
    }
    return out;
}

int argInt(const std::vector<std::string>& art, size_t i, int fallback = 0) {
    return i < art.size() ? std::atoi(art[i].c_str()) : fallback;
}

// A brushed silver face filling the path already set, lit from above.
void silverFill(Canvas& c, double y0, double y1, int state) {
    const Rgb top = state == 1 ? lighter(silverFace(), 0.5) : kSilverLight;
    const Rgb mid = state == 2 ? darker(silverFace(), 0.12) : silverFace();
    const Rgb bottom = state == 2 ? kSilverDark : mix(silverFace(), kSilverDark, 0.6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.m_r, top.m_g, top.m_b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, mid.m_r, mid.m_g, mid.m_b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.m_r, bottom.m_g, bottom.m_b);
    cairo_set_source(c.cr(), p);
    cairo_pattern_destroy(p);
}

// Captions: white lettering with a blue outline and drop shadow; the
// highlighted one glows gold. Styles 2-4 are headers and titles.
void caption(Canvas& c, int style, const std::string& text) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    double size = h * (style == 4 ? 0.5 : 0.66);
    while (c.textWidth(text, size) > w - 16 && size > 8) {
        size -= 1;
    }
    const double cx = w / 2, cy = h / 2;
    if (style == 1) {
        // highlight: a soft blue pill behind the text
        c.roundedRect(4, 3, w - 8, h - 6, (h - 6) / 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, h - 3);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.5, 0.75, 1.0, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.12, 0.35, 0.8, 0.85);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    if (style == 2 || style == 3) {
        c.roundedRect(2, 2, w - 4, h - 4, 8);
        silverFill(c, 2, h - 2, 0);
        cairo_fill_preserve(cr);
        c.setColor(blueAccent());
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    if (style == 2 || style == 3) {
        c.textPath(text, size * 0.9, cx, cy);
        c.setColor(kInk);
        cairo_fill(cr);
        return;
    }
    c.textPath(text, size, cx + 2, cy + 2);
    c.setColor(kInk, 0.6);
    cairo_fill(cr);
    c.textPath(text, size, cx, cy);
    const Rgb outline = style == 1 ? rgb255(120, 60, 0) : kNavy;
    c.setColor(outline);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - size / 2, 0, cy + size / 2);
    if (style == 1) {
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.98, 0.75);
        cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.78, 0.2);
    } else if (style == 4) {
        cairo_pattern_add_color_stop_rgb(p, 0, 0.7, 0.9, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.5, 0.95);
    } else {
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.84, 0.94);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Button end cap: rounded on the left; the game mirrors it for the right.
void buttonEnd(Canvas& c, int state) {
    const double h = c.height();
    c.roundedRect(1, 1, c.width() * 2, h - 2, 10);
    silverFill(c, 1, h - 1, state);
    cairo_fill_preserve(c.cr());
    c.setColor(state == 1 ? blueAccent() : kSilverDark);
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
}

// Middle pieces are uniform across so that they tile without seams.
void buttonMiddle(Canvas& c, int state) {
    const double h = c.height();
    cairo_rectangle(c.cr(), 0, 1, c.width(), h - 2);
    silverFill(c, 1, h - 1, state);
    cairo_fill(c.cr());
    c.fillRect(0, 0.25, c.width(), 1.5, state == 1 ? blueAccent() : kSilverDark);
    c.fillRect(0, h - 1.75, c.width(), 1.5, state == 1 ? blueAccent() : kSilverDark);
}

void dialogPiece(Canvas& c, const std::string& which) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb centre = rgb255(kDialogCentre[0], kDialogCentre[1], kDialogCentre[2]);
    const bool top = which.compare(0, 3, "top") == 0;
    const bool bottom = which.compare(0, 3, "bot") == 0;
    const bool left = which.find("left") != std::string::npos;
    const bool right = which.find("right") != std::string::npos;
    // one virtual 100 x 100 frame, cut to this piece: edges tile, corners round
    const double fw = 100, fh = 100;
    const double ox = left ? 0 : right ? -(fw - w) : -40;
    const double oy = top ? 0 : bottom ? -(fh - h) : -50;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    c.roundedRect(0.5, 0.5, fw - 1, fh - 1, 10);
    c.setColor(centre);
    cairo_fill_preserve(cr);
    c.setColor(kNavy);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // the blue title band behind the dialog's title
    cairo_rectangle(cr, 3, 3, fw - 6, 30);
    cairo_clip(cr);
    c.roundedRect(3, 3, fw - 6, 60, 8);
    // a light band: the title is lettered in black over a white shadow
    c.verticalGradient(3, 33, rgb255(214, 228, 250), rgb255(158, 188, 236));
    cairo_fill(cr);
    cairo_reset_clip(cr);
    c.fillRect(3, 33, fw - 6, 1.5, kNavy);
    cairo_restore(cr);
    if (!top && !bottom && !left && !right) {
        c.fillRect(0, 0, w, h, centre);
    }
}

void checkBox(Canvas& c, bool round, bool checked) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    if (round) {
        cairo_arc(cr, w / 2, w / 2, w / 2 - 1.5, 0, 2 * kPi);
    } else {
        c.roundedRect(1.5, 1.5, w - 3, w - 3, 4);
    }
    silverFill(c, 0, w, 0);
    cairo_fill_preserve(cr);
    c.setColor(kNavy);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (!checked) {
        return;
    }
    if (round) {
        cairo_arc(cr, w / 2, w / 2, w / 4, 0, 2 * kPi);
        c.setColor(blueAccent());
        cairo_fill(cr);
        return;
    }
    cairo_move_to(cr, w * 0.22, w * 0.52);
    cairo_line_to(cr, w * 0.43, w * 0.74);
    cairo_line_to(cr, w * 0.8, w * 0.24);
    c.setColor(blueAccent());
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void arrowShape(Canvas& c, bool highlighted) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, w - 2, h / 2);
    cairo_line_to(cr, 2, h - 2);
    cairo_close_path(cr);
    if (highlighted) {
        c.verticalGradient(0, h, rgb255(255, 240, 160), rgb255(250, 170, 30));
    } else {
        c.verticalGradient(0, h, rgb255(250, 252, 255), rgb255(160, 180, 210));
    }
    cairo_fill_preserve(cr);
    c.setColor(kNavy);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void panel(Canvas& c, double inset, double radius, const Rgb& fill, double alpha) {
    cairo_t* cr = c.cr();
    c.roundedRect(inset, inset, c.width() - 2 * inset, c.height() - 2 * inset, radius);
    c.setColor(fill, alpha);
    cairo_fill_preserve(cr);
    c.setColor(blueAccent());
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void silverPanel(Canvas& c, double inset, double radius) {
    cairo_t* cr = c.cr();
    c.roundedRect(inset, inset, c.width() - 2 * inset, c.height() - 2 * inset, radius);
    silverFill(c, 0, c.height(), 0);
    cairo_fill_preserve(cr);
    c.setColor(kSilverDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void spinArrow(Canvas& c, bool up, bool hover) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(1, 1, w - 2, h - 2, 3);
    silverFill(c, 0, h, hover ? 1 : 0);
    cairo_fill_preserve(cr);
    c.setColor(hover ? blueAccent() : kSilverDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (up) {
        cairo_move_to(cr, w / 2, 4);
        cairo_line_to(cr, w - 4, h - 5);
        cairo_line_to(cr, 4, h - 5);
    } else {
        cairo_move_to(cr, w / 2, h - 4);
        cairo_line_to(cr, w - 4, 5);
        cairo_line_to(cr, 4, 5);
    }
    cairo_close_path(cr);
    c.setColor(hover ? blueAccent() : kNavy);
    cairo_fill(cr);
}

bool paintUi(Canvas& c, const std::vector<std::string>& art) {
    cairo_t* cr = c.cr();
    const std::string& what = art.size() > 1 ? art[1] : std::string();
    const double w = c.width(), h = c.height();
    if (what == "button_end") {
        buttonEnd(c, argInt(art, 2));
    } else if (what == "button_middle") {
        buttonMiddle(c, argInt(art, 2));
    } else if (what == "button_whole") {
        const int state = argInt(art, 2);
        c.roundedRect(1, 1, w - 2, h - 2, 10);
        silverFill(c, 1, h - 1, state);
        cairo_fill_preserve(cr);
        c.setColor(state == 1 ? blueAccent() : kSilverDark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // a little bloop on the builder's button
        paintPiece(c, PieceStyle::Glossy, 6, state == 2 ? 4 : 0, 8, 3, 24.0 / 64);
        cairo_new_path(cr);
        c.textPath("Add", 13, w / 2 + 14, h / 2);
        c.setColor(kInk);
        cairo_fill(cr);
    } else if (what == "dialog") {
        dialogPiece(c, art[2]);
    } else if (what == "check") {
        checkBox(c, false, argInt(art, 2) != 0);
    } else if (what == "radio") {
        checkBox(c, true, argInt(art, 2) != 0);
    } else if (what == "arrow") {
        arrowShape(c, argInt(art, 2) != 0);
    } else if (what == "marker") {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
        c.setColor(rgb255(90, 220, 90), 0.35);
        cairo_fill_preserve(cr);
        c.setColor(rgb255(40, 160, 40));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else if (what == "tab") {
        const bool front = argInt(art, 2) != 0;
        cairo_move_to(cr, 1, h);
        cairo_line_to(cr, 1, 8);
        cairo_arc(cr, 9, 9, 8, kPi, 1.5 * kPi);
        cairo_arc(cr, w - 9, 9, 8, 1.5 * kPi, 2 * kPi);
        cairo_line_to(cr, w - 1, h);
        if (front) {
            c.verticalGradient(0, h, rgb255(100, 150, 230), blueAccent());
        } else {
            c.verticalGradient(0, h, rgb255(70, 90, 130), rgb255(40, 55, 90));
        }
        cairo_fill_preserve(cr);
        c.setColor(kNavy);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else if (what == "scorebox") {
        // a 3 x 3 cut of one rounded navy frame: corner, edges, centre
        const std::string& piece = art[2];
        const Rgb fill = rgb255(14, 26, 58);
        if (piece == "middle") {
            c.fillRect(0, 0, w, h, fill, 0.8);
        } else if (piece == "corner") {
            cairo_move_to(cr, w, h);
            cairo_line_to(cr, w, 1);
            cairo_arc_negative(cr, w, h, h - 1, 1.5 * kPi, kPi);
            cairo_close_path(cr);
            c.setColor(fill, 0.8);
            cairo_fill(cr);
            cairo_arc(cr, w, h, h - 1.5, kPi, 1.5 * kPi);
            c.setColor(rgb255(150, 170, 210));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        } else {
            c.fillRect(0, 0, w, h, fill, 0.8);
            if (piece == "topedge") {
                c.fillRect(0, 0.5, w, 2, rgb255(150, 170, 210));
            } else {
                c.fillRect(0.5, 0, 2, h, rgb255(150, 170, 210));
            }
        }
    } else if (what == "blue_backdrop") {
        c.verticalGradient(0, h, rgb255(40, 80, 160), rgb255(16, 34, 80));
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        c.setColor(rgb255(120, 160, 230));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (what == "appear_window") {
        cairo_rectangle(cr, 0, 0, w, h);
        c.setColor(rgb255(20, 32, 64), 0.55);
        cairo_fill(cr);
        cairo_rectangle(cr, 2, 2, w - 4, h - 4);
        c.setColor(kSilverLight);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_rectangle(cr, 4.5, 4.5, w - 9, h - 9);
        c.setColor(blueAccent());
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else if (what == "scroll_arrow") {
        spinArrow(c, true, false);
    } else if (what == "scroll_trough") {
        c.fillRect(0, 0, w, h, rgb255(170, 178, 192));
        c.fillRect(0, 0, 1, h, rgb255(110, 118, 132));
        c.fillRect(w - 1, 0, 1, h, rgb255(230, 234, 240));
    } else if (what == "scroll_ball") {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.35, h * 0.3, 1, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 0.9, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.35, 0.75);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else if (what == "spin_edge") {
        c.roundedRect(1, 1, w * 2, h - 2, 6);
        c.setColor(rgb255(250, 251, 253));
        cairo_fill_preserve(cr);
        c.setColor(kSilverDark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else if (what == "spin_middle") {
        c.fillRect(0, 1, w, h - 2, rgb255(250, 251, 253));
        c.fillRect(0, 0.25, w, 1.5, kSilverDark);
        c.fillRect(0, h - 1.75, w, 1.5, kSilverDark);
    } else if (what == "spin_arrow") {
        spinArrow(c, art[2] == "up", argInt(art, 3) != 0);
    } else if (what == "silver_window") {
        c.roundedRect(0, 0, w, h, 6);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.95, 0.98);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.74, 0.78, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.92, 0.96);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else if (what == "column_line") {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0.05, 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.9);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    } else if (what == "gradient_line") {
        c.verticalGradient(0, h, rgb255(60, 60, 70), rgb255(10, 10, 14));
        cairo_paint(cr);
    } else if (what == "black_corner") {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_arc_negative(cr, w, h, w, 1.5 * kPi, kPi);
        cairo_close_path(cr);
        c.setColor(rgb255(14, 14, 18));
        cairo_fill(cr);
    } else if (what == "gear") {
        const bool hl = argInt(art, 2) != 0;
        silverPanel(c, 3, 14);
        cairo_new_path(cr);
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8;
            const double r = (i % 2 ? 11 : 15);
            const double x = 28 + std::cos(a) * r, y = h / 2 + std::sin(a) * r;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 28, h / 2, 5, 0, 2 * kPi);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        c.setColor(hl ? blueAccent() : kNavy);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        c.textPath("Bloop", 17, 80, h / 2 - 10);
        c.textPath("Gear", 17, 80, h / 2 + 11);
        c.setColor(hl ? blueAccent() : kInk);
        cairo_fill(cr);
    } else if (what == "menu_backdrop") {
        panel(c, 2, 14, rgb255(14, 28, 64), 0.72);
    } else if (what == "frame_piece" || what == "frame_corner") {
        if (what == "frame_corner") {
            // A quarter ring as thick as the edge pieces, so the edges run into
            // it without a step; inside the ring the board stays visible.
            const double band = kFrameBand;
            c.verticalGradient(0, h, kSilverLight, kSilverDark);
            cairo_arc(cr, w, h, w, kPi, 1.5 * kPi);
            cairo_arc_negative(cr, w, h, w - band, 1.5 * kPi, kPi);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            // The edge piece is drawn at its own height along the board's
            // border, so the image is just the visible band.
            c.verticalGradient(0, h, kSilverLight, kSilverDark);
            cairo_paint(cr);
            c.fillRect(0, h - 1.5, w, 1.5, kSilverDark);
        }
    } else if (what == "score_window") {
        panel(c, 2, 10, rgb255(12, 20, 44), 0.85);
    } else if (what == "meter_red") {
        c.roundedRect(4, 4, w - 8, h - 8, 8);
        c.verticalGradient(0, h, rgb255(110, 10, 12), rgb255(60, 4, 6));
        cairo_fill(cr);
    } else if (what == "meter_bar") {
        c.roundedRect(1, 1, w - 2, h - 2, 6);
        c.verticalGradient(0, h, rgb255(255, 240, 120), rgb255(255, 170, 20));
        cairo_fill(cr);
    } else if (what == "meter_border") {
        c.roundedRect(2, 2, w - 4, h - 4, 12);
        c.roundedRect(10, 10, w - 20, h - 20, 6);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        silverFill(c, 0, h, 0);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (int i = 1; i < 8; ++i) {
            c.fillRect(10, 10 + i * (h - 20) / 8.0, 6, 1.5, kNavy);
        }
    } else {
        return false;
    }
    return true;
}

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
    c.setColor(kNavy);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.roundedRect(cell * 0.28, h * 0.08, cell * 0.44, h * 0.3, 6);
    silverFill(c, h * 0.08, h * 0.38, 1);
    cairo_fill_preserve(cr);
    c.setColor(kNavy);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cell / 2 + side * cell * 0.1, h * 0.22, 4, 0, 2 * kPi);
        c.setColor(frame % 3 == 0 ? rgb255(255, 80, 40) : rgb255(80, 200, 255));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cell * 0.8, h * 0.5);
    cairo_line_to(cr, cell * 0.95, h * 0.5 + arm);
    cairo_move_to(cr, cell * 0.2, h * 0.5);
    cairo_line_to(cr, cell * 0.05, h * 0.5 - arm);
    c.setColor(kNavy);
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
        c.setColor(rgb255(255, 240, 180), 0.18 * frame);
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
    c.setColor(rgb255(255, 255, 255));
    cairo_fill(c.cr());
}

void bonusPanel(Canvas& c) {
    panel(c, 3, 20, rgb255(14, 28, 64), 0.88);
    cairo_new_path(c.cr());
    c.textPath("Level Bonus", 34, c.width() / 2, 36);
    c.setColor(rgb255(255, 214, 60));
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
        c.setColor(rgb255(170, 200, 250));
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
        for (int i = 0; i <= spokes; ++i) {
            const double a = i * 2 * kPi / spokes;
            const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                const double am = (i - 0.5) * 2 * kPi / spokes;
                cairo_curve_to(cr, cx + std::cos(am) * r * 0.9, cy + std::sin(am) * r * 0.9,
                               cx + std::cos(am) * r * 0.9, cy + std::sin(am) * r * 0.9, x, y);
            }
        }
    }
    cairo_stroke(cr);
}

bool paintGame(Canvas& c, const std::vector<std::string>& art) {
    cairo_t* cr = c.cr();
    const std::string& what = art[1];
    const double w = c.width(), h = c.height();
    if (what == "barrel" || what == "robot") {
        const int frames = argInt(art, 2, 1);
        const double cell = w / frames;
        for (int f = 0; f < frames; ++f) {
            cairo_save(cr);
            cairo_rectangle(cr, f * cell + 2, 2, cell - 4, h - 4);
            cairo_clip(cr);
            what == "barrel" ? barrelFrame(c, f, f * cell, cell) : robotFrame(c, f, f * cell, cell);
            cairo_restore(cr);
        }
    } else if (what == "glass") {
        glassDome(c);
    } else if (what == "gun_window") {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
        cairo_arc_negative(cr, w / 2, h / 2, w / 2 - 9, 2 * kPi, 0);
        silverFill(c, 0, h, 0);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 9, 0, 2 * kPi);
        c.setColor(rgb255(12, 20, 44), 0.5);
        cairo_fill(cr);
    } else if (what == "globe") {
        const double cy = h / 2 - kSphereRise;
        cairo_arc(cr, w / 2, cy, kSphereRadius - 1.5, 0, 2 * kPi);
        c.setColor(rgb255(12, 20, 44), 0.45);
        cairo_fill_preserve(cr);
        silverFill(c, cy - kSphereRadius, cy + kSphereRadius, 0);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else if (what == "redblocks") {
        for (int row = 0; row < 2; ++row) {
            for (int i = -1; i < 3; ++i) {
                const double x = i * 32 + (row ? 16 : 0);
                c.roundedRect(x + 1, row * 16 + 1, 30, 14, 2);
                c.verticalGradient(row * 16, row * 16 + 16, rgb255(200, 50, 40),
                                   rgb255(120, 20, 18));
                cairo_fill(cr);
            }
        }
    } else if (what == "silver_bar") {
        // The bar is its top kSilverBarRows; the floor below it shows only
        // on a narrow board, where the bar is drawn short and the floor must
        // still reach the board's bottom edge.
        cairo_rectangle(cr, 0, 0, w, kSilverBarRows);
        silverFill(c, 0, kSilverBarRows, 0);
        cairo_fill(cr);
        c.fillRect(0, kSilverBarRows - 1.5, w, 1.5, kSilverDark);
        c.fillRect(0, kSilverBarRows, w, h - kSilverBarRows, silverFace());
    } else if (what == "metalpress") {
        cairo_rectangle(cr, 0, 0, w, h);
        silverFill(c, 0, h, 2);
        cairo_fill(cr);
        for (int i = 0; i < 16; ++i) {
            c.fillRect(i * 32 + 14, 8, 4, h - 20, kSilverDark);
        }
        c.fillRect(0, h - 10, w, 10, kNavy);
    } else if (what == "screw") {
        c.roundedRect(3, 0, w - 6, h, 2);
        silverFill(c, 0, h, 0);
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 3, i * 8 + 2);
            cairo_line_to(cr, w - 3, i * 8 + 6);
        }
        c.setColor(kSilverDark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else if (what == "paused") {
        paused(c);
    } else if (what == "bonus") {
        bonusPanel(c);
    } else if (what == "web_background") {
        c.fillRect(0, 0, w, h, rgb255(14, 18, 30), 0.0);
        web(c, w / 2, h * 0.1, w * 0.95, 16, 11, 0.4);
    } else if (what == "web_shoot") {
        // The strand leaves the spider at the frame's top edge and runs down
        // its centre line, a third longer each frame; the last one reaches
        // the aimed cell (drawn 1.5 times as long) and ends in a small web.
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
    } else if (what == "hilite") {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 3, 0, 2 * kPi);
        c.setColor(rgb255(255, 255, 255), 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (what == "corner_web") {
        web(c, 0, h, w, 8, 4, 0.85);
        // A solid knot where the web is tied to the corner.
        cairo_move_to(cr, 0, h);
        cairo_arc_negative(cr, 0, h, kCornerKnot, 0, -kPi / 2);
        cairo_close_path(cr);
        c.setColor(kCornerKnotColour);
        cairo_fill(cr);
    } else if (what == "cell_marker") {
        c.roundedRect(3, 3, w - 6, h - 6, 10);
        c.setColor(rgb255(90, 220, 90));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (what == "eraser") {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.6);
        c.roundedRect(-24, -12, 48, 24, 5);
        c.setColor(rgb255(240, 130, 150));
        cairo_fill_preserve(cr);
        c.setColor(rgb255(120, 40, 60));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        c.fillRect(8, -12, 16, 24, rgb255(70, 110, 200));
        cairo_restore(cr);
    } else {
        return false;
    }
    return true;
}

bool paintIcon(Canvas& c, const std::string& what) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    if (what == "cheese") {
        cairo_move_to(cr, 2, h - 3);
        cairo_line_to(cr, w - 2, h - 3);
        cairo_line_to(cr, w - 2, h * 0.4);
        cairo_line_to(cr, 4, h * 0.2);
        cairo_close_path(cr);
        c.setColor(rgb255(250, 205, 50));
        cairo_fill_preserve(cr);
        c.setColor(rgb255(150, 100, 10));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        const double holes[3][3] = {{10, 15, 3}, {21, 12, 2.5}, {24, 19, 2}};
        for (const auto& hole : holes) {
            cairo_arc(cr, hole[0], hole[1], hole[2], 0, 2 * kPi);
            c.setColor(rgb255(200, 150, 20));
            cairo_fill(cr);
        }
    } else if (what == "cross") {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, w - 14, h - 14);
        cairo_move_to(cr, w - 14, 14);
        cairo_line_to(cr, 14, h - 14);
        c.setColor(rgb255(255, 255, 255), 0.7);
        cairo_set_line_width(cr, 18);
        cairo_stroke_preserve(cr);
        c.setColor(rgb255(220, 30, 30), 0.85);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    } else if (what == "app") {
        paintAppIcon(c);
    } else if (what == "web") {
        web(c, w / 2, h / 2, w / 2 - 2, 8, 3, 0.95);
    } else if (what == "cannon") {
        // a silver barrel tilted up on a blue carriage, a bloop at its mouth
        cairo_save(cr);
        cairo_translate(cr, w * 0.45, h * 0.66);
        cairo_rotate(cr, -0.6);
        c.roundedRect(-6, -12, 40, 24, 8);
        silverFill(c, -12, 12, 0);
        cairo_fill_preserve(cr);
        c.setColor(kNavy);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        c.fillRect(30, -13, 5, 26, kSilverDark);
        cairo_restore(cr);
        cairo_move_to(cr, w * 0.12, h - 6);
        cairo_line_to(cr, w * 0.3, h * 0.55);
        cairo_line_to(cr, w * 0.62, h * 0.55);
        cairo_line_to(cr, w * 0.78, h - 6);
        cairo_close_path(cr);
        c.setColor(blueAccent());
        cairo_fill_preserve(cr);
        c.setColor(kNavy);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.45, h * 0.7, 6, 0, 2 * kPi);
        c.setColor(kSilverLight);
        cairo_fill(cr);
        paintPiece(c, PieceStyle::Glossy, 4, 0, w * 0.68, 2, 18.0 / 64);
    } else {
        return false;
    }
    return true;
}

// Particles are white so the game's tints show through.
bool paintParticle(Canvas& c, const std::vector<std::string>& art, NameRandom& random) {
    cairo_t* cr = c.cr();
    const std::string& what = art[1];
    const double w = c.width(), h = c.height();
    if (what == "gradcircle" || what == "plaincircle") {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
        if (what == "gradcircle") {
            cairo_pattern_t* p =
                cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2 - 2);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.6);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else {
            c.setColor(Rgb{1, 1, 1});
            cairo_fill(cr);
        }
        return true;
    }
    const int frames = argInt(art, 2, 1);
    const double cell = w / frames;
    for (int f = 0; f < frames; ++f) {
        const double cx = f * cell + cell / 2, cy = h / 2;
        // each frame stays inside its cell and gutter
        cairo_save(cr);
        cairo_rectangle(cr, f * cell + 2, 2, cell - 4, h - 4);
        cairo_clip(cr);
        if (what == "rocks") {
            cairo_new_path(cr);
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                const double a = i * 2 * kPi / n + f;
                const double r = cell * random.range(0.25, 0.42);
                const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            c.setColor(Rgb{0.95, 0.95, 0.95});
            cairo_fill(cr);
        } else if (what == "smoke") {
            for (int i = 0; i < 5; ++i) {
                const double x = cx + random.range(-12, 12), y = cy + random.range(-12, 12);
                const double r = cell * (0.15 + 0.08 * f) + random.range(0, 6);
                cairo_arc(cr, x, y, r, 0, 2 * kPi);
                cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
                cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
                cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        } else {
            cairo_restore(cr);
            return false;
        }
        cairo_restore(cr);
    }
    return true;
}

void loadingScreen(Canvas& c, bool light) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double barY = 470, barH = 36;
    if (!light) {
        c.verticalGradient(0, c.height(), rgb255(10, 22, 56), rgb255(24, 48, 104));
        cairo_paint(cr);
        NameRandom random(std::string("loading"));
        // pieces tumble down the sides, leaving the title clear
        for (int i = 0; i < 14; ++i) {
            const int kind = 1 + i % 7;
            const double x = (i % 2 == 0) ? random.range(10, 150) : random.range(590, 730);
            const double y = random.range(10, 380);
            const double s = random.range(0.6, 1.1);
            paintPiece(c, PieceStyle::Glossy, kind, random.below(11), x, y, s);
        }
        cairo_new_path(cr);
        c.textPath("Bloopland", 96, w / 2 + 4, 224);
        c.setColor(kInk, 0.6);
        cairo_fill(cr);
        c.textPath("Bloopland", 96, w / 2, 220);
        c.setColor(kNavy);
        cairo_set_line_width(cr, 6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        c.verticalGradient(170, 270, rgb255(255, 255, 255), rgb255(170, 190, 230));
        cairo_fill(cr);
        c.textPath("Loading...", 24, w / 2, barY - 30);
        c.setColor(rgb255(200, 215, 245));
        cairo_fill(cr);
        // the empty trough the light bar fills from the left
        cairo_rectangle(cr, 0, barY, w, barH);
        c.setColor(rgb255(6, 10, 26));
        cairo_fill(cr);
        c.fillRect(0, barY, w, 2, rgb255(120, 140, 190));
        c.fillRect(0, barY + barH - 2, w, 2, rgb255(120, 140, 190));
        return;
    }
    // The bar alone spans the whole width: the loading screen reveals a
    // fraction of the whole image.
    cairo_rectangle(cr, 0, barY + 3, w, barH - 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, barY, 0, barY + barH);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.9, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.2, 0.5, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.3, 0.7);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int x = 0; x < w; x += 40) {
        cairo_move_to(cr, x, barY + barH - 3);
        cairo_line_to(cr, x + 20, barY + 3);
        cairo_line_to(cr, x + 34, barY + 3);
        cairo_line_to(cr, x + 14, barY + barH - 3);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
}

// The route runs through the five leg rectangles in order.
const double kRoute[][2] = {{70, 250},  {110, 200}, {165, 165}, {210, 140}, {270, 100},
                            {320, 120}, {360, 130}, {375, 190}, {370, 250}, {340, 290},
                            {300, 335}, {330, 360}, {380, 385}};

void routePath(cairo_t* cr) {
    cairo_move_to(cr, kRoute[0][0], kRoute[0][1]);
    const int n = sizeof(kRoute) / sizeof(kRoute[0]);
    for (int i = 1; i < n; ++i) {
        cairo_line_to(cr, kRoute[i][0], kRoute[i][1]);
    }
}

void journeyMap(Canvas& c, const std::string& which, NameRandom& random) {
    cairo_t* cr = c.cr();
    if (which == "map") {
        c.roundedRect(2, 2, c.width() - 4, c.height() - 4, 18);
        c.verticalGradient(0, c.height(), rgb255(236, 220, 180), rgb255(210, 190, 145));
        cairo_fill_preserve(cr);
        c.setColor(rgb255(110, 80, 40));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // sea, land, hills and trees
        for (int i = 0; i < 5; ++i) {
            const double x = random.range(60, 420), y = random.range(60, 360);
            cairo_arc(cr, x, y, random.range(30, 60), 0, 2 * kPi);
            c.setColor(rgb255(150, 190, 110), 0.5);
            cairo_fill(cr);
        }
        for (int i = 0; i < 30; ++i) {
            const double x = random.range(30, 450), y = random.range(40, 400);
            cairo_move_to(cr, x, y - 10);
            cairo_line_to(cr, x + 7, y + 4);
            cairo_line_to(cr, x - 7, y + 4);
            cairo_close_path(cr);
            c.setColor(rgb255(60, 110, 50), 0.8);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        c.textPath("The Journey", 28, c.width() / 2, 36);
        c.setColor(rgb255(90, 60, 30));
        cairo_fill(cr);
        return;
    }
    routePath(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (which == "lines_glow") {
        for (int i = 4; i >= 1; --i) {
            cairo_set_line_width(cr, 6 + i * 5);
            c.setColor(rgb255(255, 230, 90), 0.18);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
        return;
    }
    const double dash[2] = {12, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 6);
    c.setColor(rgb255(200, 30, 30));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    const int stops[6] = {0, 3, 6, 8, 10, 12};
    for (const int s : stops) {
        cairo_arc(cr, kRoute[s][0], kRoute[s][1], 7, 0, 2 * kPi);
        c.setColor(rgb255(255, 255, 255));
        cairo_fill_preserve(cr);
        c.setColor(rgb255(200, 30, 30));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// Help pictures: small scenes of generated pieces that show one rule each.
void helpScene(Canvas& c, const std::string& which, NameRandom& random) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(1, 1, w - 2, h - 2, 8);
    c.verticalGradient(0, h, rgb255(30, 50, 100), rgb255(14, 26, 58));
    cairo_fill_preserve(cr);
    c.setColor(rgb255(140, 170, 230));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double s = 0.5; // pieces at half size: 32 pixels a cell
    auto piece = [&](int kind, int face, double col, double row) {
        const double x = 8 + col * 32 + ((static_cast<int>(row) % 2) ? 16 : 0);
        paintPiece(c, PieceStyle::Glossy, kind, face, x, 6 + row * 28, s);
    };
    auto arrow = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        c.setColor(rgb255(255, 220, 60));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const double a = std::atan2(y1 - y0, x1 - x0);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x1 - 10 * std::cos(a - 0.5), y1 - 10 * std::sin(a - 0.5));
        cairo_line_to(cr, x1 - 10 * std::cos(a + 0.5), y1 - 10 * std::sin(a + 0.5));
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    if (which == "transport") {
        for (int i = 0; i < 5; ++i) {
            piece(1 + (i * 3) % 7, 0, i, 0);
        }
        piece(3, 4, 1, 1);
        piece(3, 4, 2, 1);
        piece(3, 2, 1.5, 2.4);
        arrow(w / 2, h - 8, w / 2, h - 34);
    } else if (which == "drop") {
        for (int i = 0; i < 5; ++i) {
            piece(2, 0, i, 0);
        }
        piece(5, 3, 1, 1);
        piece(6, 3, 1.5, 2.6);
        arrow(150, 60, 150, 100);
    } else if (which == "danger") {
        for (int r = 0; r < 5; ++r) {
            for (int i = 0; i < 4; ++i) {
                piece(1 + (r + i * 2) % 7, 9, i, r);
            }
        }
        c.fillRect(4, h - 30, w - 8, 4, rgb255(230, 40, 40));
    } else if (which == "cannon") {
        for (int i = 0; i < 8; ++i) {
            piece(1 + i % 7, i % 3 == 0 ? 4 : 0, i, 0);
        }
        const double cx = w / 2, cy = h - 20;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, 0.35);
        c.roundedRect(-10, -60, 20, 60, 5);
        silverFill(c, -60, 0, 0);
        cairo_fill(cr);
        cairo_restore(cr);
        const double dash[2] = {6, 6};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 90, cy - 120);
        cairo_line_to(cr, cx + 40, cy - 160);
        c.setColor(rgb255(255, 255, 255), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        paintPiece(c, PieceStyle::Glossy, 4, 2, cx - 16, cy - 40, 0.5);
    } else if (which == "magic") {
        const char* const names[3] = {"Stone", "Wildcard", "Rowbuilder"};
        for (int i = 0; i < 3; ++i) {
            const double x = 4 + i * 104;
            paintMagicPiece(c, i, x, 12, 40);
            cairo_new_path(cr);
            const double tw = c.textWidth(names[i], 10);
            c.textPath(names[i], 10, x + 43 + tw / 2, h / 2);
            c.setColor(rgb255(255, 255, 255));
            cairo_fill(cr);
        }
    } else if (which == "tourney") {
        for (int p = 0; p < 4; ++p) {
            const double x = 20 + p * 95;
            c.roundedRect(x, 50, 80, 120 - p * 20, 6);
            c.setColor(hsv(p * 90 + 200, 0.5, 0.9), 0.85);
            cairo_fill(cr);
            paintPiece(c, PieceStyle::Glossy, 1 + p * 2, 4, x + 8, 10, 1.0);
        }
    } else { // the spider scenes
        for (int i = 0; i < 6; ++i) {
            piece(1 + (i + random.below(2)) % 7, 0, i, 0);
        }
        piece(5, 2, 2, 1);
        Canvas spider(64, 64);
        paintSpider(spider);
        cairo_set_source_surface(cr, cairo_get_target(spider.cr()),
                                 which == "spider-move" ? 30 : 120, h - 64);
        cairo_paint(cr);
        if (which == "spider-move") {
            arrow(100, h - 30, 160, h - 30);
        } else if (which == "spider-emptyswap") {
            arrow(110, h - 30, 70, h - 60);
        } else {
            web(c, 70, 44, 26, 8, 3, 0.8);
        }
    }
}

} // namespace

const ArtProbe kArtProbes[] = {
    {"dialog_centre",
     "Themes/default/Images/dialog/dialog_mid.png",
     2,
     2,
     {kDialogCentre[0], kDialogCentre[1], kDialogCentre[2]}},
    {"blank_background",
     "Images/backgrounds/new/blank_64.png",
     32,
     32,
     {kBlankColor[0], kBlankColor[1], kBlankColor[2]}},
    // Frame 2's strand, 21 pixels down (half way to the aimed cell).
    {"web_strand", "Themes/default/Images/web_shoot.png", 160, 21, {236, 240, 252}},
    {"corner_web", "Themes/default/Images/corner_web.png", 3, 60, {222, 228, 246}},
};
const int kArtProbeCount = sizeof(kArtProbes) / sizeof(kArtProbes[0]);

void paintAppIcon(Canvas& c) {
    paintPiece(c, PieceStyle::Glossy, 6, 4, 0, 0, c.width() / 64.0);
}

bool paintImage(const ManifestEntry& e, Canvas& c, std::string& error) {
    const std::vector<std::string>& art = e.m_art;
    const std::string& painter = art[0];
    NameRandom random(e.m_path);
    bool ok = true;
    if (painter == "sheet") {
        const std::string& style = art.at(1);
        if (style == "glossy") {
            paintPieceSheet(c, PieceStyle::Glossy);
        } else if (style == "flat") {
            paintPieceSheet(c, PieceStyle::Flat);
        } else if (style == "pixel") {
            paintPieceSheet(c, PieceStyle::Pixel);
        } else if (style == "palette") {
            paintPaletteSheet(c);
        } else if (style == "magic") {
            paintMagicSheet(c);
        } else if (style == "spider") {
            paintSpider(c);
        } else {
            ok = false;
        }
    } else if (painter == "bg" && art.size() > 1) {
        ok = paintBackground(c, art[1], random);
    } else if (painter == "journey" && art.size() > 1) {
        paintJourneyScene(c, argInt(art, 1), random);
    } else if (painter == "journeymap" && art.size() > 1) {
        journeyMap(c, art[1], random);
    } else if (painter == "help" && art.size() > 1) {
        helpScene(c, art[1], random);
    } else if (painter == "caption" && art.size() > 2) {
        caption(c, argInt(art, 1), joinFrom(art, 2));
    } else if (painter == "ui" && art.size() > 1) {
        ok = paintUi(c, art);
    } else if (painter == "game" && art.size() > 1) {
        ok = paintGame(c, art);
    } else if (painter == "icon" && art.size() > 1) {
        ok = paintIcon(c, art[1]);
    } else if (painter == "particle" && art.size() > 1) {
        ok = paintParticle(c, art, random);
    } else if (painter == "loading" && art.size() > 1) {
        loadingScreen(c, art[1] == "light");
    } else {
        ok = false;
    }
    if (!ok) {
        error = e.m_path + ": unknown art recipe '" + joinFrom(art, 0) + "'";
    }
    return ok;
}
