/*
 * Draws the pieces of the user interface with cairo. paintUi takes the painter's name from the
 * second field of a recipe, finds it in kUiPainters and hands the canvas and the whole recipe to
 * that function, which reads its own arguments from the third field on. caption is a separate
 * entry point for lettering. The painters share the canvas's cairo context, so the current path,
 * source, fill rule and line settings carry over from one step to the next: a preserving fill
 * keeps the path for the outline, while a plain fill or stroke clears it.
 */
#include "tools/assetgen/UiArt.h"

#include "tools/assetgen/ArtBrushes.h"
#include "tools/assetgen/ArtPi.h"
#include "tools/assetgen/PieceArt.h"

#include <cmath>

namespace {

using Recipe = std::vector<std::string>;

// Thickness of the ring in frameCorner. The edge images have to show a band of the same height for
// the two to meet evenly.
const double kFrameBand = 6.0;

// Button end cap: rounded on the left; the game mirrors it for the right.
void buttonEnd(Canvas& c, int state) {
    const double h = c.height();
    // Twice the canvas width pushes the right-hand rounding and outline out of view, which leaves
    // an open edge where the middle piece joins.
    c.roundedRect(1, 1, c.width() * 2, h - 2, 10);
    silverFill(c, 1, h - 1, state);
    cairo_fill_preserve(c.cr());
    c.setColour(state == 1 ? blueAccent() : kSilverDark);
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
}

// Middle pieces are uniform across so that they tile without seams.
void buttonMiddle(Canvas& c, int state) {
    const double h = c.height();
    cairo_rectangle(c.cr(), 0, 1, c.width(), h - 2);
    silverFill(c, 1, h - 1, state);
    cairo_fill(c.cr());
    // The borders are filled strips, because stroking the rectangle would also draw its sides and
    // show a line at each seam. They cover 0.25 to 1.75 from the top and bottom, just where
    // buttonEnd's 1.5 wide stroke centred on 1 falls, so the outlines line up.
    c.fillRect(0, 0.25, c.width(), 1.5, state == 1 ? blueAccent() : kSilverDark);
    c.fillRect(0, h - 1.75, c.width(), 1.5, state == 1 ? blueAccent() : kSilverDark);
}

// Works out from the piece's name which part of the frame to show, moves the frame so that this
// part lies over the canvas, and draws all of it; the canvas edge does the cutting. Neighbouring
// pieces match because they come from the same drawing.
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
    // A right piece 20 wide is shifted by -80 and shows 80 to 100 of the frame. Pieces that are
    // neither left nor right start at 40, clear of the rounded corners, so they are uniform across
    // as long as they stay narrower than about 49.
    const double ox = left ? 0 : right ? -(fw - w) : -40;
    // Pieces between top and bottom start at 50, below the title band and its line, which end at
    // 34.5.
    const double oy = top ? 0 : bottom ? -(fh - h) : -50;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    c.roundedRect(0.5, 0.5, fw - 1, fh - 1, 10);
    c.setColour(centre);
    cairo_fill_preserve(cr);
    c.setColour(kNavy);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // the blue title band behind the dialog's title
    cairo_rectangle(cr, 3, 3, fw - 6, 30);
    // The rounded shape filled next is 60 high but the clip stops it at 33, so the band gets round
    // corners at the top and a straight lower edge.
    cairo_clip(cr);
    c.roundedRect(3, 3, fw - 6, 60, 8);
    // a light band: the title is lettered in black over a white shadow
    c.verticalGradient(3, 33, rgb255(214, 228, 250), rgb255(158, 188, 236));
    cairo_fill(cr);
    // The dividing line lies just below the clip and would not appear if the clip were still set.
    cairo_reset_clip(cr);
    c.fillRect(3, 33, fw - 6, 1.5, kNavy);
    cairo_restore(cr);
    // The centre is painted flat over the canvas. This comes after the restore because w and h are
    // canvas sizes, not frame positions.
    if (!top && !bottom && !left && !right) {
        c.fillRect(0, 0, w, h, centre);
    }
}

void checkBox(Canvas& c, bool round, bool checked) {
    cairo_t* cr = c.cr();
    // Width serves for both directions, so the image is expected to be square.
    const double w = c.width();
    if (round) {
        cairo_arc(cr, w / 2, w / 2, w / 2 - 1.5, 0, 2 * kPi);
    } else {
        c.roundedRect(1.5, 1.5, w - 3, w - 3, 4);
    }
    silverFill(c, 0, w, 0);
    cairo_fill_preserve(cr);
    c.setColour(kNavy);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The stroke above has cleared the path, so the mark starts afresh and is not joined to the
    // box outline.
    if (!checked) {
        return;
    }
    if (round) {
        cairo_arc(cr, w / 2, w / 2, w / 4, 0, 2 * kPi);
        c.setColour(blueAccent());
        cairo_fill(cr);
        return;
    }
    // The tick is placed by fractions of the width: at 20 pixels it runs from (4.4, 10.4) down to
    // (8.6, 14.8) and up to (16, 4.8).
    cairo_move_to(cr, w * 0.22, w * 0.52);
    cairo_line_to(cr, w * 0.43, w * 0.74);
    cairo_line_to(cr, w * 0.8, w * 0.24);
    c.setColour(blueAccent());
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void arrowShape(Canvas& c, bool highlighted) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A triangle pointing right, kept 2 pixels inside the canvas so that the 2 wide outline is not
    // cut off at the edges.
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
    c.setColour(kNavy);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void spinArrow(Canvas& c, bool up, bool hover) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(1, 1, w - 2, h - 2, 3);
    silverFill(c, 0, h, hover ? 1 : 0);
    cairo_fill_preserve(cr);
    c.setColour(hover ? blueAccent() : kSilverDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The two triangles mirror each other: the tip is 4 pixels from its edge and the base 5 from
    // the opposite one.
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
    c.setColour(hover ? blueAccent() : kNavy);
    cairo_fill(cr);
}

// Adapts buttonEnd to the signature the painter table needs. Fields 0 and 1 of the recipe come
// before the painter's own arguments, so the state is read from index 2.
void buttonEndPiece(Canvas& c, const Recipe& art) {
    buttonEnd(c, argInt(art, 2));
}

void buttonMiddlePiece(Canvas& c, const Recipe& art) {
    buttonMiddle(c, argInt(art, 2));
}

void buttonWhole(Canvas& c, const Recipe& art) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const int state = argInt(art, 2);
    c.roundedRect(1, 1, w - 2, h - 2, 10);
    silverFill(c, 1, h - 1, state);
    cairo_fill_preserve(cr);
    c.setColour(state == 1 ? blueAccent() : kSilverDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // a little bloop on the builder's button
    paintPiece(c, PieceStyle::Glossy, 6, state == 2 ? 4 : 0, 8, 3, 24.0 / 64);
    // Drops any path left from painting the piece, so that the ink fill below covers the lettering
    // alone.
    cairo_new_path(cr);
    c.textPath("Add", 13, w / 2 + 14, h / 2);
    c.setColour(kInk);
    cairo_fill(cr);
}

// Reads art[2] directly, so the recipe must have at least three fields.
void dialog(Canvas& c, const Recipe& art) {
    dialogPiece(c, art[2]);
}

void check(Canvas& c, const Recipe& art) {
    checkBox(c, false, argInt(art, 2) != 0);
}

void radio(Canvas& c, const Recipe& art) {
    checkBox(c, true, argInt(art, 2) != 0);
}

void arrow(Canvas& c, const Recipe& art) {
    arrowShape(c, argInt(art, 2) != 0);
}

void marker(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
    c.setColour(rgb255(90, 220, 90), 0.35);
    cairo_fill_preserve(cr);
    c.setColour(rgb255(40, 160, 40));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void tab(Canvas& c, const Recipe& art) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const bool front = argInt(art, 2) != 0;
    // The path runs up the left side, round both top corners and down the right, and is left open.
    // Filling closes it by itself, but the stroke draws no line along the bottom, so the tab is
    // open towards whatever lies beneath it.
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
    c.setColour(kNavy);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A 3 x 3 cut of one rounded navy frame: corner, edges, centre.
void scoreBox(Canvas& c, const Recipe& art) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const std::string& piece = art[2];
    const Rgb fill = rgb255(14, 26, 58);
    if (piece == "middle") {
        c.fillRect(0, 0, w, h, fill, 0.8);
    } else if (piece == "corner") {
        // Fills a quarter disc centred on the bottom right corner. Its radius comes from the
        // height alone, so the corner image should be square for the arc to end at the left edge.
        cairo_move_to(cr, w, h);
        cairo_line_to(cr, w, 1);
        cairo_arc_negative(cr, w, h, h - 1, 1.5 * kPi, kPi);
        cairo_close_path(cr);
        c.setColour(fill, 0.8);
        cairo_fill(cr);
        // With radius h - 1.5 and a width of 2, the rim meets the right side of the canvas between
        // 0.5 and 2.5 from the top, the same strip that the top edge piece fills.
        cairo_arc(cr, w, h, h - 1.5, kPi, 1.5 * kPi);
        c.setColour(rgb255(150, 170, 210));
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
}

void blueBackdrop(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.verticalGradient(0, h, rgb255(40, 80, 160), rgb255(16, 34, 80));
    cairo_paint(cr);
    // The outline is centred on the canvas border, so half of its width of 4 falls outside and 2
    // pixels remain visible.
    cairo_rectangle(cr, 0, 0, w, h);
    c.setColour(rgb255(120, 160, 230));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void appearWindow(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    c.setColour(rgb255(20, 32, 64), 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    c.setColour(kSilverLight);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The silver line covers 0 to 4 from the edge and this blue one 3.75 to 5.25, so they overlap
    // slightly and no background shows between them.
    cairo_rectangle(cr, 4.5, 4.5, w - 9, h - 9);
    c.setColour(blueAccent());
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void scrollArrow(Canvas& c, const Recipe&) {
    spinArrow(c, true, false);
}

void scrollTrough(Canvas& c, const Recipe&) {
    const double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, rgb255(170, 178, 192));
    // A dark line on the left and a light one on the right make the trough look sunken.
    c.fillRect(0, 0, 1, h, rgb255(110, 118, 132));
    c.fillRect(w - 1, 0, 1, h, rgb255(230, 234, 240));
}

void scrollBall(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
    // The inner circle sits up and to the left of the centre, which puts the highlight there and
    // makes the disc look like a ball.
    cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.35, h * 0.3, 1, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 0.9, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.35, 0.75);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern once it is the source, so this releases
    // only the one created here.
    cairo_pattern_destroy(p);
}

void spinEdge(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // As in buttonEnd, the doubled width keeps the right side of the outline off the canvas, so
    // the field runs on into spinMiddle.
    c.roundedRect(1, 1, w * 2, h - 2, 6);
    c.setColour(rgb255(250, 251, 253));
    cairo_fill_preserve(cr);
    c.setColour(kSilverDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void spinMiddle(Canvas& c, const Recipe&) {
    const double w = c.width(), h = c.height();
    c.fillRect(0, 1, w, h - 2, rgb255(250, 251, 253));
    c.fillRect(0, 0.25, w, 1.5, kSilverDark);
    c.fillRect(0, h - 1.75, w, 1.5, kSilverDark);
}

void spinArrowPiece(Canvas& c, const Recipe& art) {
    // Anything but "up" in the third field gives a down arrow; the fourth field selects the hover
    // look.
    spinArrow(c, art[2] == "up", argInt(art, 3) != 0);
}

void silverWindow(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(0, 0, w, h, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.95, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.74, 0.78, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.92, 0.96);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void columnLine(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    // Opacity climbs from nothing at the left to half at 80 % of the width, then faster to 0.9, so
    // the line is soft on one side and hard on the other. What is already on the canvas shows
    // through.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0.05, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.9);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void gradientLine(Canvas& c, const Recipe&) {
    const double h = c.height();
    c.verticalGradient(0, h, rgb255(60, 60, 70), rgb255(10, 10, 14));
    cairo_paint(c.cr());
}

void blackCorner(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    // Curves back from the top right to the bottom left around the bottom right corner, so the
    // black fills only the area outside the quarter circle. This assumes a square image, since the
    // radius is the width.
    cairo_arc_negative(cr, w, h, w, 1.5 * kPi, kPi);
    cairo_close_path(cr);
    c.setColour(rgb255(14, 14, 18));
    cairo_fill(cr);
}

void gear(Canvas& c, const Recipe& art) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    const bool hl = argInt(art, 2) != 0;
    silverPanel(c, 3, 14);
    cairo_new_path(cr);
    // Sixteen points, 22.5 degrees apart, alternate between radius 15 and 11 and give eight teeth.
    // The first lies at (43, h / 2), to the right of the centre at x = 28.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        const double r = (i % 2 ? 11 : 15);
        const double x = 28 + std::cos(a) * r, y = h / 2 + std::sin(a) * r;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo would join the gear's outline to the start of the hole with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 28, h / 2, 5, 0, 2 * kPi);
    // With the even-odd rule the inner circle is left unfilled and becomes the hole. The rule
    // stays set on the context, so it is put back before the lettering is filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    c.setColour(hl ? blueAccent() : kNavy);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    c.textPath("Bloop", 17, 80, h / 2 - 10);
    c.textPath("Gear", 17, 80, h / 2 + 11);
    c.setColour(hl ? blueAccent() : kInk);
    cairo_fill(cr);
}

void menuBackdrop(Canvas& c, const Recipe&) {
    panel(c, 2, 14, rgb255(14, 28, 64), 0.72);
}

// A quarter ring as thick as the edge pieces, so the edges run into it
// without a step; inside the ring the board stays visible.
void frameCorner(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double band = kFrameBand;
    c.verticalGradient(0, h, kSilverLight, kSilverDark);
    // Goes out along the outer arc and back along the inner one, which closes into a ring of even
    // thickness. In a square image it meets the right side from 0 to 6 and the bottom likewise
    // from the left.
    cairo_arc(cr, w, h, w, kPi, 1.5 * kPi);
    cairo_arc_negative(cr, w, h, w - band, 1.5 * kPi, kPi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The edge piece is drawn at its own height along the board's border, so
// the image is just the visible band.
void framePiece(Canvas& c, const Recipe&) {
    const double w = c.width(), h = c.height();
    c.verticalGradient(0, h, kSilverLight, kSilverDark);
    cairo_paint(c.cr());
    c.fillRect(0, h - 1.5, w, 1.5, kSilverDark);
}

void scoreWindow(Canvas& c, const Recipe&) {
    panel(c, 2, 10, rgb255(12, 20, 44), 0.85);
}

void meterRed(Canvas& c, const Recipe&) {
    const double w = c.width(), h = c.height();
    c.roundedRect(4, 4, w - 8, h - 8, 8);
    c.verticalGradient(0, h, rgb255(110, 10, 12), rgb255(60, 4, 6));
    cairo_fill(c.cr());
}

void meterBar(Canvas& c, const Recipe&) {
    const double w = c.width(), h = c.height();
    c.roundedRect(1, 1, w - 2, h - 2, 6);
    c.verticalGradient(0, h, rgb255(255, 240, 120), rgb255(255, 170, 20));
    cairo_fill(c.cr());
}

void meterBorder(Canvas& c, const Recipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Both outlines go into one path, and the even-odd rule turns the inner one into an opening
    // through which the meter can be seen.
    c.roundedRect(2, 2, w - 4, h - 4, 12);
    c.roundedRect(10, 10, w - 20, h - 20, 6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    silverFill(c, 0, h, 0);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Seven ticks divide the opening into eighths: at a height of 180 they are 20 apart, at 30, 50
    // and so on to 150.
    for (int i = 1; i < 8; ++i) {
        c.fillRect(10, 10 + i * (h - 20) / 8.0, 6, 1.5, kNavy);
    }
}

// Ties a recipe name to its painter. Each painter gets the full recipe, so it can take as many
// arguments as it needs under one signature.
struct UiPainter {
    const char* m_name;
    void (*m_paint)(Canvas& c, const Recipe& art);
};

// A painter can be reached through paintUi only if it has a row here. Names must match exactly,
// and if one occurred twice the earlier row would win.
const UiPainter kUiPainters[] = {
    {"button_end", buttonEndPiece},
    {"button_middle", buttonMiddlePiece},
    {"button_whole", buttonWhole},
    {"dialog", dialog},
    {"check", check},
    {"radio", radio},
    {"arrow", arrow},
    {"marker", marker},
    {"tab", tab},
    {"scorebox", scoreBox},
    {"blue_backdrop", blueBackdrop},
    {"appear_window", appearWindow},
    {"scroll_arrow", scrollArrow},
    {"scroll_trough", scrollTrough},
    {"scroll_ball", scrollBall},
    {"spin_edge", spinEdge},
    {"spin_middle", spinMiddle},
    {"spin_arrow", spinArrowPiece},
    {"silver_window", silverWindow},
    {"column_line", columnLine},
    {"gradient_line", gradientLine},
    {"black_corner", blackCorner},
    {"gear", gear},
    {"menu_backdrop", menuBackdrop},
    {"frame_piece", framePiece},
    {"frame_corner", frameCorner},
    {"score_window", scoreWindow},
    {"meter_red", meterRed},
    {"meter_bar", meterBar},
    {"meter_border", meterBorder},
};

} // namespace

// Returns false without drawing when the recipe has no second field or names no known painter. The
// result says only that a painter was found and run, as painters report nothing back.
bool paintUi(Canvas& c, const std::vector<std::string>& art) {
    const std::string& what = art.size() > 1 ? art[1] : std::string();
    for (const UiPainter& painter : kUiPainters) {
        if (what == painter.m_name) {
            painter.m_paint(c, art);
            return true;
        }
    }
    return false;
}

// Captions: white lettering with a blue outline and drop shadow; the
// highlighted one glows gold. Styles 2-4 are headers and titles.
void caption(Canvas& c, int style, const std::string& text) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    double size = h * (style == 4 ? 0.5 : 0.66);
    // Shrinks the text a step at a time until it leaves 16 pixels free across the width. The loop
    // also ends once the size is 8 or less, so a very long caption can still be wider than that.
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
        c.setColour(blueAccent());
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // Styles 2 and 3 are plain ink on the silver plate, slightly smaller than the fitted size, and
    // skip the shadow, outline and gradient below.
    if (style == 2 || style == 3) {
        c.textPath(text, size * 0.9, cx, cy);
        c.setColour(kInk);
        cairo_fill(cr);
        return;
    }
    // The shadow goes first, 2 pixels right and down, so that the lettering covers most of it.
    c.textPath(text, size, cx + 2, cy + 2);
    c.setColour(kInk, 0.6);
    cairo_fill(cr);
    c.textPath(text, size, cx, cy);
    const Rgb outline = style == 1 ? rgb255(120, 60, 0) : kNavy;
    c.setColour(outline);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is stroked before the fill, and the path kept for it. The fill then hides the
    // inner half of the 3.2 wide line, leaving 1.6 around the letters without thinning them.
    cairo_stroke_preserve(cr);
    // The gradient spans one text size around the middle line, so the full colour change falls on
    // the letters whatever the height of the canvas.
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
