/*
 * Paints one framed help picture for each scene name. helpScene lays the frame over the canvas
 * first, then a scene function adds pieces, arrows and other marks, later ones covering earlier
 * ones. Most pieces go through a helper that turns board columns and rows into pixels, while the
 * lower parts of several scenes are measured up from the canvas's bottom edge. The spider scenes
 * alone use the random source.
 */
#include "tools/assetgen/HelpArt.h"

#include "tools/assetgen/ArtBrushes.h"
#include "tools/assetgen/ArtPi.h"
#include "tools/assetgen/PieceArt.h"

#include <cmath>

namespace {

// At scale 1 a piece is 64 pixels wide, so half size matches the 32-pixel column step in piece().
const double kHelpScale = 0.5;

void helpFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Inset by one pixel so that the 2-pixel outline, which straddles the path, stays whole at the
    // canvas edge.
    c.roundedRect(1, 1, w - 2, h - 2, 8);
    c.verticalGradient(0, h, rgb255(30, 50, 100), rgb255(14, 26, 58));
    cairo_fill_preserve(cr);
    c.setColour(rgb255(140, 170, 230));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A piece in board cell (col, row); odd rows are shifted by half a cell.
void piece(Canvas& c, int kind, int face, double col, double row) {
    // The row is cut to a whole number for the shift but not for the height. So (1.5, 2.4) counts
    // as an even row and lands at x 56, right under the piece at (1, 1), which is 8 + 32 + 16 = 56
    // as well.
    const double x = 8 + col * 32 + ((static_cast<int>(row) % 2) ? 16 : 0);
    paintPiece(c, PieceStyle::Glossy, kind, face, x, 6 + row * 28, kHelpScale);
}

// A gold arrow from (x0, y0), its head at (x1, y1).
void arrow(Canvas& c, double x0, double y0, double x1, double y1) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    c.setColour(rgb255(255, 220, 60));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The angle of the shaft sets the head: two corners 10 pixels back from the tip, half a radian
    // to either side. An arrow down to (150, 100) gets corners near (145, 91) and (155, 91).
    const double a = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - 10 * std::cos(a - 0.5), y1 - 10 * std::sin(a - 0.5));
    cairo_line_to(cr, x1 - 10 * std::cos(a + 0.5), y1 - 10 * std::sin(a + 0.5));
    cairo_close_path(cr);
    cairo_fill(cr);
}

void transportScene(Canvas& c) {
    const double w = c.width(), h = c.height();
    for (int i = 0; i < 5; ++i) {
        // Stepping by 3 modulo 7 gives the kinds 1, 4, 7, 3, 6, so no two neighbours match.
        piece(c, 1 + (i * 3) % 7, 0, i, 0);
    }
    piece(c, 3, 4, 1, 1);
    piece(c, 3, 4, 2, 1);
    piece(c, 3, 2, 1.5, 2.4);
    arrow(c, w / 2, h - 8, w / 2, h - 34);
}

void dropScene(Canvas& c) {
    for (int i = 0; i < 5; ++i) {
        piece(c, 2, 0, i, 0);
    }
    piece(c, 5, 3, 1, 1);
    piece(c, 6, 3, 1.5, 2.6);
    arrow(c, 150, 60, 150, 100);
}

void dangerScene(Canvas& c) {
    const double w = c.width(), h = c.height();
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < 4; ++i) {
            // Kinds differ by 2 along a row and by 1 from row to row: 1, 3, 5, 7, then 2, 4, 6, 1.
            piece(c, 1 + (r + i * 2) % 7, 9, i, r);
        }
    }
    c.fillRect(4, h - 30, w - 8, 4, rgb255(230, 40, 40));
}

void cannonScene(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    for (int i = 0; i < 8; ++i) {
        piece(c, 1 + i % 7, i % 3 == 0 ? 4 : 0, i, 0);
    }
    const double cx = w / 2, cy = h - 20;
    cairo_save(cr);
    // The origin moves to the barrel's foot before turning, so the barrel leans to the right about
    // that point. The restore puts later drawing back in canvas coordinates.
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
    c.setColour(rgb255(255, 255, 255), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The dash stays set on the context, so it is cleared or later outlines would come out broken
    // too.
    cairo_set_dash(cr, nullptr, 0, 0);
    paintPiece(c, PieceStyle::Glossy, 4, 2, cx - 16, cy - 40, 0.5);
}

void magicScene(Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    const char* const names[3] = {"Stone", "Wildcard", "Rowbuilder"};
    for (int i = 0; i < 3; ++i) {
        const double x = 4 + i * 104;
        paintMagicPiece(c, i, x, 12, 40);
        cairo_new_path(cr);
        const double tw = c.textWidth(names[i], 10);
        // textPath centres on the x it is given; adding half the width makes the words start at x
        // + 43, just right of the picture.
        c.textPath(names[i], 10, x + 43 + tw / 2, h / 2);
        c.setColour(rgb255(255, 255, 255));
        cairo_fill(cr);
    }
}

void tourneyScene(Canvas& c) {
    cairo_t* cr = c.cr();
    for (int p = 0; p < 4; ++p) {
        const double x = 20 + p * 95;
        c.roundedRect(x, 50, 80, 120 - p * 20, 6);
        c.setColour(hsv(p * 90 + 200, 0.5, 0.9), 0.85);
        cairo_fill(cr);
        // Full-size pieces are 64 wide, so an offset of 8 centres them on the 80-wide columns,
        // whose heights step down 120, 100, 80, 60.
        paintPiece(c, PieceStyle::Glossy, 1 + p * 2, 4, x + 8, 10, 1.0);
    }
}

void spiderScene(Canvas& c, const std::string& which, NameRandom& random) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    for (int i = 0; i < 6; ++i) {
        piece(c, 1 + (i + random.below(2)) % 7, 0, i, 0);
    }
    piece(c, 5, 2, 2, 1);
    // paintSpider takes no position, so the spider is painted on a canvas of its own and then
    // stamped where the scene wants it, its bottom on the picture's bottom edge.
    Canvas spider(64, 64);
    paintSpider(spider);
    cairo_set_source_surface(cr, cairo_get_target(spider.cr()), which == "spider-move" ? 30 : 120,
                             h - 64);
    cairo_paint(cr);
    if (which == "spider-move") {
        arrow(c, 100, h - 30, 160, h - 30);
    } else if (which == "spider-emptyswap") {
        arrow(c, 110, h - 30, 70, h - 60);
    } else {
        web(c, 70, 44, 26, 8, 3, 0.8);
    }
}

} // namespace

void helpScene(Canvas& c, const std::string& which, NameRandom& random) {
    // Must come first, as its fill would cover the scene.
    helpFrame(c);
    if (which == "transport") {
        transportScene(c);
    } else if (which == "drop") {
        dropScene(c);
    } else if (which == "danger") {
        dangerScene(c);
    } else if (which == "cannon") {
        cannonScene(c);
    } else if (which == "magic") {
        magicScene(c);
    } else if (which == "tourney") {
        tourneyScene(c);
    } else {
        spiderScene(c, which, random);
    }
}
