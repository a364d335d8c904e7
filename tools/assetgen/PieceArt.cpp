/*
 * Draws the game's pieces as cairo vector shapes, in three styles and eight kinds, along with the
 * special pieces and a spider. Sheet painters clip to a cell and call paintPiece, which moves the
 * origin to the cell's corner and hands over to the style's own function; that lays down the body
 * first, then the face, then the kind's emblem, with kind 8 getting a skull in place of both.
 * Piece coordinates are written for a 64-unit cell and multiplied by a scale. Body colours come
 * from one set of tables, which callers can also query through pieceBodyColour, so the probe patch
 * and the drawn body agree.
 */
#include "tools/assetgen/PieceArt.h"

#include "tools/assetgen/ArtPi.h"
#include "tools/assetgen/PieceFaces.h"

#include <cmath>

namespace {

// Hues far apart, plus an emblem each, so no two kinds rely on colour alone.
const int kGlossyColours[kPieceKinds][3] = {
    {214, 38, 46},  {246, 132, 22}, {246, 212, 30}, {58, 178, 60},
    {40, 196, 214}, {44, 92, 222},  {150, 62, 200}, {62, 60, 72},
};
// Row 0 belongs to kind 1, as in the other two tables. These are the glossy hues made lighter, so
// a kind keeps its colour family across styles.
const int kFlatColours[kPieceKinds][3] = {
    {236, 70, 84},  {250, 150, 60}, {250, 226, 84},  {96, 204, 92},
    {84, 214, 226}, {84, 128, 236}, {178, 102, 224}, {84, 80, 96},
};
// The same hues again, darker than the glossy ones.
const int kPixelColours[kPieceKinds][3] = {
    {200, 24, 32}, {232, 112, 0}, {232, 200, 0},  {32, 160, 40},
    {0, 184, 200}, {24, 72, 208}, {136, 40, 184}, {56, 56, 64},
};

// The order is the kind order: drawEmblem casts kind - 1 to this type, so kind 3 is Star. Moving a
// name would give the kinds other emblems.
enum class Emblem { Heart, Triangle, Star, Clover, Drop, Diamond, Moon, Skull };

Rgb bodyOf(PieceStyle style, int kind) {
    int c[3];
    pieceBodyColour(style, kind, c);
    return rgb255(c[0], c[1], c[2]);
}

// The blob: a superellipse, rounder than a square and fuller than a circle,
// so the probe patch in the lower left lies well inside it.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double power,
              double bottomPower) {
    // The outline is a polygon of 96 short sides; the last step returns to the starting point.
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const double t = 2 * kPi * i / steps;
        const double c = std::cos(t), s = std::sin(t);
        // y grows downwards in cairo, so a positive sine is the lower half, and the two halves can
        // have different roundness.
        const double p = s > 0 ? bottomPower : power;
        // A power of 2 gives a plain ellipse and higher powers push the corners out. At 45 degrees
        // a circle reaches 0.71 of the radius, power 2.8 reaches 0.78 and 4.5 reaches 0.86. The
        // sign is split off because pow of a negative base with a fractional exponent is not a
        // number.
        const double x = cx + rx * (c < 0 ? -1 : 1) * std::pow(std::fabs(c), 2 / p);
        const double y = cy + ry * (s < 0 ? -1 : 1) * std::pow(std::fabs(s), 2 / p);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Adds the outline to the current path and paints nothing, so the caller must start a new path
// before and fill or stroke afterwards. r is roughly half the emblem's height.
void emblemPath(cairo_t* cr, Emblem e, double cx, double cy, double r) {
    switch (e) {
    case Emblem::Heart:
        // Runs from the lower tip up the left side to the notch at 0.45 r above the centre, then
        // back down the right side.
        cairo_move_to(cr, cx, cy + r);
        cairo_curve_to(cr, cx - 1.6 * r, cy - 0.1 * r, cx - 0.8 * r, cy - 1.3 * r, cx,
                       cy - 0.45 * r);
        cairo_curve_to(cr, cx + 0.8 * r, cy - 1.3 * r, cx + 1.6 * r, cy - 0.1 * r, cx, cy + r);
        cairo_close_path(cr);
        break;
    case Emblem::Triangle:
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.95, cy + r * 0.75);
        cairo_line_to(cr, cx - r * 0.95, cy + r * 0.75);
        cairo_close_path(cr);
        break;
    case Emblem::Star:
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, starting straight up. Even ones lie on the outer
            // radius and odd ones on the inner, which makes five points.
            const double a = -kPi / 2 + i * kPi / 5;
            const double rr = (i % 2 == 0) ? r * 1.1 : r * 0.45;
            const double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        break;
    case Emblem::Clover:
        for (int i = 0; i < 3; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 3;
            // Without a new sub-path cairo_arc would join the circle to the end of the one before
            // with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + 0.48 * r * std::cos(a), cy + 0.48 * r * std::sin(a), 0.48 * r, 0,
                      2 * kPi);
        }
        break;
    case Emblem::Drop:
        cairo_move_to(cr, cx, cy - r * 1.1);
        cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.5, cx + r * 0.85, cy, cx + r * 0.8,
                       cy + r * 0.35);
        // From 0 to pi the arc runs through the bottom, since angles grow clockwise on the screen.
        // It joins the two curved flanks.
        cairo_arc(cr, cx, cy + r * 0.35, r * 0.8, 0, kPi);
        cairo_curve_to(cr, cx - r * 0.85, cy, cx - r * 0.3, cy - r * 0.5, cx, cy - r * 1.1);
        cairo_close_path(cr);
        break;
    case Emblem::Diamond:
        cairo_move_to(cr, cx, cy - r * 1.1);
        cairo_line_to(cr, cx + r * 0.8, cy);
        cairo_line_to(cr, cx, cy + r * 1.1);
        cairo_line_to(cr, cx - r * 0.8, cy);
        cairo_close_path(cr);
        break;
    case Emblem::Moon:
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx + r * 0.5, cy - r * 0.3, r * 0.8, 2 * kPi, 0);
        break;
    case Emblem::Skull:
        // The path stays empty: the piece painters return with their own skull for kind 8 before
        // they reach the emblem.
        break;
    }
}

// The white skull drawn over the dark body of kind 8: cranium, jaw, teeth,
// and deep eye sockets, large enough to read at half size.
void skullGlyph(cairo_t* cr, double cx, double cy, double s, int face) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    // The arc passes over the top and leaves a gap below, which the next two lines close with a
    // jaw reaching 16 units under the centre.
    cairo_arc(cr, cx, cy, 14 * s, kPi * 0.82, kPi * 2.18);
    cairo_line_to(cr, cx + 8 * s, cy + 16 * s);
    cairo_line_to(cr, cx - 8 * s, cy + 16 * s);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.96, 0.95, 0.90);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_set_line_width(cr, 1.4 * s);
    cairo_stroke(cr);
    // sockets
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        if (face == 1) {
            // Face 1 gets narrow slits instead of round sockets, so the skull seems to have its
            // eyes shut.
            cairo_rectangle(cr, cx + side * 6 * s - 4.5 * s, cy + 1 * s, 9 * s, 2.5 * s);
        } else {
            cairo_arc(cr, cx + side * 6 * s, cy + 2 * s, 4.6 * s, 0, 2 * kPi);
        }
        cairo_fill(cr);
    }
    // Faces 2 and 3 get a red point in the middle of the sockets, so this must come after the dark
    // fill.
    if (face == 2 || face == 3) {
        cairo_set_source_rgb(cr, 1.0, 0.25, 0.2);
        for (int side = -1; side <= 1; side += 2) {
            cairo_arc(cr, cx + side * 6 * s, cy + 2 * s, 1.6 * s, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
    // nose and teeth
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    cairo_move_to(cr, cx, cy + 6 * s);
    cairo_line_to(cr, cx + 2.2 * s, cy + 9.5 * s);
    cairo_line_to(cr, cx - 2.2 * s, cy + 9.5 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.2 * s);
    // Five strokes three units apart run from -6 to 6, inside the jaw's half width of 8.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, cx + i * 3 * s, cy + 12 * s);
        cairo_line_to(cr, cx + i * 3 * s, cy + 16 * s);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Expects kinds 1 to 7. The emblem sits at the lower right of the cell, away from the probe patch
// at the lower left.
void drawEmblem(cairo_t* cr, int kind, double s, const Rgb& body) {
    const Emblem e = static_cast<Emblem>(kind - 1);
    cairo_new_path(cr);
    emblemPath(cr, e, 46.5 * s, 47.5 * s, 7.5 * s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    // Keeping the path lets the stroke below outline the same shape without building it again.
    cairo_fill_preserve(cr);
    const Rgb edge = darker(body, 0.55);
    cairo_set_source_rgb(cr, edge.m_r, edge.m_g, edge.m_b);
    cairo_set_line_width(cr, 1.3 * s);
    cairo_stroke(cr);
    // The fill rule stays in the cairo context, and this function does not save it, so later
    // shapes would otherwise be filled by the even-odd rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void glossyPiece(cairo_t* cr, int kind, int face, double s) {
    const Rgb body = bodyOf(PieceStyle::Glossy, kind);
    // Builds the outline moved by dx and dy units. The unmoved blob spans 2.5 to 61.5, just inside
    // the clear gutter of the cell.
    auto shape = [&](double dx, double dy) {
        cairo_new_path(cr);
        blobPath(cr, (32 + dx) * s, (32 + dy) * s, 29.5 * s, 29.5 * s, 2.8, 2.8);
    };
    shape(0, 0);
    // The whole blob is first filled dark; the body colour then goes on shifted up and to the
    // left, clipped to the blob. What remains dark is a crescent at the lower right that reads as
    // shade.
    const Rgb shade = darker(body, 0.42);
    cairo_set_source_rgb(cr, shade.m_r, shade.m_g, shade.m_b);
    cairo_fill(cr);
    cairo_save(cr);
    shape(0, 0);
    cairo_clip(cr);
    shape(-4.5, -4.5);
    cairo_set_source_rgb(cr, body.m_r, body.m_g, body.m_b);
    cairo_fill(cr);
    // the gloss: a soft white band across the top
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 30 * s, 15 * s);
    cairo_scale(cr, 1.0, 0.5);
    cairo_arc(cr, 0, 0, 21 * s, 0, 2 * kPi);
    // Undoing the squeeze before the fill keeps the ellipse, as the path is already placed, but
    // lets the gradient below use plain cell units. The ellipse covers 4.5 to 25.5 in height,
    // which matches the gradient's 4 to 26.
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 4 * s, 0, 26 * s);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo holds its own reference while the pattern is the source, so ours can be released here.
    cairo_pattern_destroy(g);
    cairo_arc(cr, 15 * s, 13 * s, 3 * s, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
    // The rim is stroked after the clip is gone; inside it the outer half of the line would be cut
    // off.
    shape(0, 0);
    const Rgb rim = darker(body, 0.65);
    cairo_set_source_rgb(cr, rim.m_r, rim.m_g, rim.m_b);
    cairo_set_line_width(cr, 1.6 * s);
    cairo_stroke(cr);
    // The skull takes the face number itself, because it replaces both face and emblem.
    if (kind == 8) {
        skullGlyph(cr, 33 * s, 25 * s, s, face);
        return;
    }
    drawFace(cr, face, s, false);
    drawEmblem(cr, kind, s, body);
}

// A gumdrop: rounder on top, wider at the foot, with a jelly's soft shine.
void flatPiece(cairo_t* cr, int kind, int face, double s) {
    const Rgb body = bodyOf(PieceStyle::Flat, kind);
    // Squashes the body a little by face: 0, 0.4 or 0.8 units. It grows wider and lower while the
    // foot stays put, since centre plus half height is 61.5 for each of the three values.
    const double wob = (face % 3) * 0.4;
    auto shape = [&]() {
        cairo_new_path(cr);
        // The lower power rounds the top, the higher one squares off the foot.
        blobPath(cr, 32 * s, (33 + wob * 0.5) * s, (29.5 + wob) * s, (28.5 - wob * 0.5) * s, 2.3,
                 4.5);
    };
    shape();
    cairo_set_source_rgb(cr, body.m_r, body.m_g, body.m_b);
    cairo_fill_preserve(cr);
    const Rgb edge = darker(body, 0.35);
    cairo_set_source_rgb(cr, edge.m_r, edge.m_g, edge.m_b);
    cairo_set_line_width(cr, 2.6 * s);
    cairo_stroke(cr);
    // The clip keeps the highlights inside the body, and the restore further down lifts it before
    // face and emblem are drawn.
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    const Rgb shine = lighter(body, 0.55);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 20 * s, 13 * s);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1, 0.55);
    // A circle drawn under the rotated and squeezed matrix becomes a slanted ellipse. The matrix
    // is restored before the next shapes are placed.
    cairo_arc(cr, 0, 0, 8 * s, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, shine.m_r, shine.m_g, shine.m_b, 0.95);
    cairo_fill(cr);
    cairo_arc(cr, 31 * s, 8.5 * s, 2 * s, 0, 2 * kPi);
    cairo_fill(cr);
    // jelly's inner glow towards the lower right
    cairo_arc(cr, 48 * s, 52 * s, 5 * s, 0, 2 * kPi);
    cairo_set_source_rgba(cr, shine.m_r, shine.m_g, shine.m_b, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    if (kind == 8) {
        skullGlyph(cr, 33 * s, 25 * s, s, face);
        return;
    }
    drawFace(cr, face, s, false);
    drawEmblem(cr, kind, s, body);
}

// 5 x 5 emblems for the pixel set, one bit per block.
const char* const kPixelEmblems[7][5] = {
    {".#.#.", "#####", "#####", ".###.", "..#.."}, {"..#..", ".###.", ".###.", "#####", "#####"},
    {"..#..", "#####", ".###.", ".#.#.", "#...#"}, {".##..", ".####", "####.", "..##.", "..#.."},
    {"..#..", ".###.", "#####", "#####", ".###."}, {"..#..", ".###.", "#####", ".###.", "..#.."},
    {".###.", "##...", "##...", "##...", ".###."},
};

// The pixel set on a 16 x 16 grid of 4-pixel blocks, drawn without
// anti-aliasing so every block stays crisp.
struct PixelGrid {
    // Borrowed from the canvas for the length of one piece.
    cairo_t* m_cr;
    double m_block; // pixels a side

    void block(int x, int y, const Rgb& c) const {
        const double b = m_block;
        cairo_rectangle(m_cr, x * b, y * b, b, b);
        cairo_set_source_rgb(m_cr, c.m_r, c.m_g, c.m_b);
        cairo_fill(m_cr);
    }
};

// Shared by the outlines of eyes, mouths and skull sockets in this style.
const Rgb kPixelInk{0.05, 0.05, 0.08};

// Nine by nine blocks: '#' is bone. The dots are told apart by position in pixelSkull, so changing
// the drawing means changing the tests there too.
const char* const kPixelSkull[9] = {"..#####..", ".#######.", "#########", "#..###..#", "#..###..#",
                                    "####.####", ".#######.", "..#.#.#..", "..#####.."};

bool insideBlob(int x, int y) {
    // Tests the middle of a block against a cubed superellipse around the grid's centre. Block (2,
    // 2) gives about 0.76 and is inside; (1, 1) gives about 1.25 and is outside. Coordinates off
    // the grid come out as outside, so callers may ask for neighbours without a range check.
    const double dx = (x + 0.5 - 8) / 7.6, dy = (y + 0.5 - 8) / 7.6;
    return std::pow(std::fabs(dx), 3) + std::pow(std::fabs(dy), 3) <= 1.0;
}

// The blob with a dark outline, a shaded foot and a two-block shine.
void pixelBody(const PixelGrid& grid, const Rgb& body) {
    const Rgb edge = darker(body, 0.6);
    const Rgb hi = lighter(body, 0.5);
    const Rgb lo = darker(body, 0.3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (!insideBlob(x, y)) {
                continue;
            }
            // A block belongs to the outline when one of its four direct neighbours lies outside
            // the blob.
            const bool border = !insideBlob(x - 1, y) || !insideBlob(x + 1, y) ||
                                !insideBlob(x, y - 1) || !insideBlob(x, y + 1);
            Rgb c = body;
            if (border) {
                c = edge;
            } else if (!insideBlob(x + 1, y + 1) || !insideBlob(x + 2, y + 1)) {
                // Blocks just within the outline at the lower right are shaded, from column 6 on,
                // so the shade does not run round to the left side.
                c = (x > 5) ? lo : body;
            } else if ((x == 3 || x == 4) && (y == 3 || y == 4) && !(x == 4 && y == 4)) {
                // The highlight is made of blocks (3, 3), (4, 3) and (3, 4), an L at the upper
                // left.
                c = hi;
            }
            grid.block(x, y, c);
        }
    }
}

// Kind 8's bone-white skull; startled faces light its sockets red.
void pixelSkull(const PixelGrid& grid, int face) {
    const Rgb ink = kPixelInk;
    const Rgb bone{0.96, 0.95, 0.9};
    const Rgb eye = (face == 2 || face == 3) ? Rgb{1.0, 0.2, 0.15} : ink;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // These columns and rows match the socket dots in kPixelSkull.
            const bool socket = (y == 3 || y == 4) && (x == 1 || x == 2 || x == 6 || x == 7);
            if (face == 1 && socket && y == 3) {
                // Face 1 closes the upper row of the sockets with bone and leaves the lower one as
                // a slit. This test must come before the others, since the drawing has a dot
                // there.
                grid.block(4 + x, 1 + y, bone);
            } else if (kPixelSkull[y][x] == '#') {
                grid.block(4 + x, 1 + y, bone);
            } else if (socket || (y == 5 && x == 4)) {
                // The remaining dots, such as the gaps in the row of teeth, are left alone and
                // show the body behind.
                grid.block(4 + x, 1 + y, eye);
            }
        }
    }
}

void pixelEyes(const PixelGrid& grid, int face) {
    const Rgb ink = kPixelInk;
    const Rgb white{1, 1, 1};
    // Left columns of the two eyes, each two blocks wide, so they cover columns 4 to 5 and 9 to
    // 10.
    const int eyeX[2] = {4, 9};
    for (const int x : eyeX) {
        switch (face) {
        case 1:
        case 8:
            // A flat line two blocks wide: the eye is shut.
            grid.block(x, 6, ink);
            grid.block(x + 1, 6, ink);
            break;
        case 4:
        case 7:
            // Two blocks with one lower on either side form an arch, the look of a laughing eye.
            grid.block(x, 5, ink);
            grid.block(x + 1, 5, ink);
            grid.block(x - 1, 6, ink);
            grid.block(x + 2, 6, ink);
            break;
        case 10:
            // Three blocks make a wedge pointing to the right, the same for both eyes.
            grid.block(x, 5, ink);
            grid.block(x + 1, 6, ink);
            grid.block(x, 7, ink);
            break;
        default:
            for (int yy = 4; yy <= 6; ++yy) {
                grid.block(x, yy, white);
                grid.block(x + 1, yy, white);
            }
            // The pupil is two blocks high in a white eye of two by three. It stands in the right
            // column, moves to the left one for face 2 and goes up one row for face 3.
            grid.block(face == 2 ? x : x + 1, face == 3 ? 4 : 5, ink);
            grid.block(face == 2 ? x : x + 1, face == 3 ? 5 : 6, ink);
            break;
        }
    }
}

void pixelMouth(const PixelGrid& grid, int face) {
    const Rgb ink = kPixelInk;
    switch (face) {
    case 2:
    case 3:
    case 8:
        // Face 8 keeps this single block, a small round mouth; faces 2 and 3 widen it to an open
        // square of two by two.
        grid.block(7, 9, ink);
        if (face != 8) {
            grid.block(7, 10, ink);
            grid.block(6, 9, ink);
            grid.block(6, 10, ink);
        }
        break;
    case 5:
    case 9:
    case 10:
        // The ends sit one row below the middle, so the mouth turns down.
        grid.block(5, 10, ink);
        grid.block(6, 9, ink);
        grid.block(7, 9, ink);
        grid.block(8, 10, ink);
        break;
    default:
        // The ends sit one row above the middle, so the mouth turns up. Face 7 also fills the gap
        // between them, which opens the smile.
        grid.block(5, 9, ink);
        grid.block(6, 10, ink);
        grid.block(7, 10, ink);
        grid.block(8, 9, ink);
        if (face == 7) {
            grid.block(6, 9, ink);
            grid.block(7, 9, ink);
        }
        break;
    }
}

// The kind's emblem in white, on a finer grid of 3-pixel blocks.
void pixelEmblem(cairo_t* cr, int kind, double s) {
    // The table has seven rows for kinds 1 to 7, so kind 8 must not come here; pixelPiece returns
    // before this call.
    const char* const* glyph = kPixelEmblems[kind - 1];
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            if (glyph[y][x] == '#') {
                // Five blocks of three units cover 40 to 55 across and 42 to 57 down. The
                // rectangles gather in one path and are filled together after the loops.
                cairo_rectangle(cr, (40 + x * 3) * s, (42 + y * 3) * s, 3 * s, 3 * s);
            }
        }
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void pixelPiece(cairo_t* cr, int kind, int face, double s) {
    const Rgb body = bodyOf(PieceStyle::Pixel, kind);
    const PixelGrid grid = {cr, 4 * s};
    // The save undoes the switch of anti-aliasing, so both ways out of the function need a
    // matching restore.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    pixelBody(grid, body);
    if (kind == 8) {
        pixelSkull(grid, face);
        cairo_restore(cr);
        return;
    }
    pixelEyes(grid, face);
    pixelMouth(grid, face);
    pixelEmblem(cr, kind, s);
    cairo_restore(cr);
}

// The probe patch is painted last and exactly, whatever the style drew.
void probePatch(cairo_t* cr, const Rgb& body, double s) {
    cairo_save(cr);
    // Without smoothing the patch edges are not blended with what lies beneath, so its pixels
    // carry the pure body colour.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, (kProbeX - kProbeSize / 2) * s, (kProbeY - kProbeSize / 2) * s,
                    kProbeSize * s, kProbeSize * s);
    cairo_set_source_rgb(cr, body.m_r, body.m_g, body.m_b);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// kind must be 1 to 8, because kind - 1 indexes the table unchecked. The values written are 0 to
// 255.
void pieceBodyColour(PieceStyle style, int kind, int rgb[3]) {
    const int(*table)[3] = style == PieceStyle::Glossy ? kGlossyColours
                           : style == PieceStyle::Flat ? kFlatColours
                                                       : kPixelColours;
    for (int i = 0; i < 3; ++i) {
        rgb[i] = table[kind - 1][i];
    }
}

// x and y give the upper left corner of the cell, not its middle, and a scale of 1 makes the cell
// 64 pixels wide.
void paintPiece(Canvas& canvas, PieceStyle style, int kind, int face, double x, double y,
                double scale) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    switch (style) {
    case PieceStyle::Glossy:
        glossyPiece(cr, kind, face, scale);
        break;
    case PieceStyle::Flat:
        flatPiece(cr, kind, face, scale);
        break;
    case PieceStyle::Pixel:
        pixelPiece(cr, kind, face, scale);
        break;
    }
    // The patch is a plain square over the artwork, so it is painted just at full size, as the
    // sheets use it. Pieces drawn at another scale go without it.
    if (scale == 1.0) {
        probePatch(cr, bodyOf(style, kind), scale);
    }
    cairo_restore(cr);
}

void paintPieceSheet(Canvas& canvas, PieceStyle style) {
    // Rows are faces and columns are kinds, with kind 1 in the first column. The row number is
    // passed on as the face.
    for (int row = 0; row < kPieceFaces; ++row) {
        for (int kind = 1; kind <= kPieceKinds; ++kind) {
            // Keep the 2-pixel gutter clear: pieces are drawn at 60/64 scale
            // would shrink the probe, so the blob itself stays inside 2..62.
            cairo_save(canvas.cr());
            cairo_rectangle(canvas.cr(), (kind - 1) * kPieceCell + 2, row * kPieceCell + 2,
                            kPieceCell - 4, kPieceCell - 4);
            // cairo can only narrow a clip, so each cell is wrapped in save and restore; otherwise
            // the second cell's clip would leave nothing to draw in.
            cairo_clip(canvas.cr());
            paintPiece(canvas, style, kind, row, (kind - 1) * kPieceCell, row * kPieceCell, 1.0);
            cairo_restore(canvas.cr());
        }
    }
}

// One row with the glossy pieces in face 0, laid out and clipped like the first row of a piece
// sheet.
void paintPaletteSheet(Canvas& canvas) {
    for (int kind = 1; kind <= kPieceKinds; ++kind) {
        cairo_save(canvas.cr());
        cairo_rectangle(canvas.cr(), (kind - 1) * kPieceCell + 2, 2, kPieceCell - 4,
                        kPieceCell - 4);
        cairo_clip(canvas.cr());
        paintPiece(canvas, PieceStyle::Glossy, kind, 0, (kind - 1) * kPieceCell, 0, 1.0);
        cairo_restore(canvas.cr());
    }
}

namespace {

// Draws a grey eight-cornered boulder. crackLevel matters only when cracked is true: 0 gives the
// one long crack, more adds two side branches.
void stone(cairo_t* cr, double s, bool cracked, int crackLevel) {
    cairo_new_path(cr);
    const double pts[8][2] = {{12, 10}, {34, 4},  {54, 12}, {60, 34},
                              {52, 56}, {30, 60}, {8, 52},  {4, 28}};
    for (int i = 0; i < 8; ++i) {
        i == 0 ? cairo_move_to(cr, pts[i][0] * s, pts[i][1] * s)
               : cairo_line_to(cr, pts[i][0] * s, pts[i][1] * s);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(24 * s, 20 * s, 4 * s, 32 * s, 32 * s, 34 * s);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.78, 0.76, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.38, 0.36, 0.34);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.18, 0.17, 0.16);
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    if (!cracked) {
        return;
    }
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.06);
    cairo_set_line_width(cr, 1.8 * s);
    cairo_move_to(cr, 34 * s, 5 * s);
    cairo_line_to(cr, 30 * s, 22 * s);
    cairo_line_to(cr, 38 * s, 33 * s);
    cairo_line_to(cr, 31 * s, 58 * s);
    if (crackLevel > 0) {
        // The branches begin at the bends of the main crack, (38, 33) and (30, 22). Moving a bend
        // means moving its branch as well.
        cairo_move_to(cr, 38 * s, 33 * s);
        cairo_line_to(cr, 58 * s, 36 * s);
        cairo_move_to(cr, 30 * s, 22 * s);
        cairo_line_to(cr, 8 * s, 30 * s);
    }
    cairo_stroke(cr);
}

void wildcard(cairo_t* cr, double s, int frame) {
    cairo_new_path(cr);
    cairo_arc(cr, 32 * s, 32 * s, 28 * s, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 4 * s, 0, 60 * s);
    for (int i = 0; i < 7; ++i) {
        // Seven colours 52 degrees of hue apart run from top to bottom, and each frame turns them
        // by 30 degrees. Frame 0 goes from 0 to 312.
        const Rgb c = hsv(i * 52.0 + frame * 30, 0.75, 1.0);
        cairo_pattern_add_color_stop_rgb(g, i / 6.0, c.m_r, c.m_g, c.m_b);
    }
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen corners alternate between radius 17 and 7, giving an eight-pointed star that
        // turns by 0.2 radians per frame.
        const double a = -kPi / 2 + i * kPi / 8 + frame * 0.2;
        const double r = (i % 2 == 0 ? 17 : 7) * s;
        const double x = 32 * s + r * std::cos(a), y = 32 * s + r * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

void rowbuilder(cairo_t* cr, double s, int frame) {
    cairo_new_path(cr);
    cairo_arc(cr, 32 * s, 32 * s, 28 * s, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(24 * s, 20 * s, 3 * s, 32 * s, 32 * s, 30 * s);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.96, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.5, 0.62);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.15, 0.2, 0.35);
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    // three bricks in a row with arrows either side: it builds a row
    for (int i = 0; i < 3; ++i) {
        // The brick whose number equals the frame is raised by two units, so frames 0 to 2 send a
        // hop along the row and frame 3 has them level.
        cairo_rectangle(cr, (15 + i * 12) * s, (27 - (frame == i ? 2 : 0)) * s, 10 * s, 10 * s);
    }
    cairo_set_source_rgb(cr, 0.15, 0.35, 0.8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.15, 0.3);
    cairo_move_to(cr, 5 * s, 32 * s);
    cairo_line_to(cr, 12 * s, 26 * s);
    cairo_line_to(cr, 12 * s, 38 * s);
    cairo_close_path(cr);
    cairo_move_to(cr, 59 * s, 32 * s);
    cairo_line_to(cr, 52 * s, 26 * s);
    cairo_line_to(cr, 52 * s, 38 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

void paintMagicSheet(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // Three columns by four rows. The division is done in doubles, as the canvas need not divide
    // evenly.
    const double cw = canvas.width() / 3.0;
    const double ch = canvas.height() / 4.0;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            cairo_save(cr);
            // Rounding inwards puts the edges on whole pixels and leaves a gutter of two. With a
            // cell width of 66.67, column 1 runs from 69 to 131.
            const double x0 = std::ceil(col * cw) + 2, y0 = std::ceil(row * ch) + 2;
            const double x1 = std::floor((col + 1) * cw) - 2, y1 = std::floor((row + 1) * ch) - 2;
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_clip(cr);
            // Each cell is drawn in a 64-unit design box stretched to the
            // cell, since the game scales the cell back to 64 x 64.
            cairo_translate(cr, x0, y0);
            // Width and height are scaled separately, so round shapes turn oval in a cell that is
            // not square.
            cairo_scale(cr, (x1 - x0) / 64.0, (y1 - y0) / 64.0);
            if (col == 0) {
                // The first three rows show the whole stone; the last one shows it cracked, with
                // the side branches.
                stone(cr, 1.0, row == 3, row == 3 ? 1 : 0);
            } else if (col == 1) {
                wildcard(cr, 1.0, row);
            } else {
                rowbuilder(cr, 1.0, row);
            }
            cairo_restore(cr);
        }
    }
}

// Draws a single special piece in its first frame with its corner at x, y: 0 is the stone, 1 the
// wildcard, and other values give the rowbuilder.
void paintMagicPiece(Canvas& canvas, int which, double x, double y, double size) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / 64.0, size / 64.0);
    if (which == 0) {
        stone(cr, 1.0, false, 0);
    } else if (which == 1) {
        wildcard(cr, 1.0, 0);
    } else {
        rowbuilder(cr, 1.0, 0);
    }
    cairo_restore(cr);
}

void paintSpider(Canvas& canvas) {
    // Coordinates are fixed for a canvas of 64 by 64 with no scaling. The line cap, width and
    // colour set here stay in the context afterwards.
    cairo_t* cr = canvas.cr();
    // The head points down the screen, towards the cannon.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.14);
    cairo_set_line_width(cr, 3.2);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            // Legs leave the middle line at 22, 28, 34 and 40. They are painted before the body,
            // which then hides where they meet.
            const double ay = 22 + i * 6;
            cairo_move_to(cr, 32, ay);
            // The later the leg, the further down it ends: the four tips lie at 28, 39, 50 and 61.
            cairo_curve_to(cr, 32 + side * 16, ay - 10 + i * 3, 32 + side * 24, ay - 4 + i * 4,
                           32 + side * 29, ay + 6 + i * 5);
        }
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 32, 24, 14, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(28, 18, 2, 32, 24, 15);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.35, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.18, 0.1, 0.24);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The head overlaps the lower edge of the body, so it has to be filled after it.
    cairo_arc(cr, 32, 44, 9, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.22, 0.14, 0.28);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, 32 + side * 4, 48, 2.6, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 0.9, 0.3);
        cairo_fill(cr);
        // The pupils sit 0.6 units below the eye centres, so the gaze follows the head down the
        // screen.
        cairo_arc(cr, 32 + side * 4, 48.6, 1.1, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 29, 53);
    cairo_line_to(cr, 28, 58);
    cairo_move_to(cr, 35, 53);
    cairo_line_to(cr, 36, 58);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // a white hourglass mark on the back
    cairo_move_to(cr, 28, 18);
    cairo_line_to(cr, 36, 18);
    cairo_line_to(cr, 28, 30);
    cairo_line_to(cr, 36, 30);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 0.35, 0.35, 0.9);
    cairo_fill(cr);
}
