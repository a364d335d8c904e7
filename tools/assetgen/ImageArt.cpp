/*
 * Turns one manifest entry into a picture. paintImage reads the first word of the entry's recipe
 * to choose a painter, passes it the later words, and reports an unknown recipe through its error
 * string. Icons, particles, the loading screen and the journey map are painted here, the rest by
 * painters included from other headers. A random source made from the entry's path is handed to
 * the painters that need chance. A table of probes also lists pixels of some images with the
 * colour expected there.
 */
#include "tools/assetgen/ImageArt.h"

#include "tools/assetgen/ArtBrushes.h"
#include "tools/assetgen/ArtPi.h"
#include "tools/assetgen/BackgroundArt.h"
#include "tools/assetgen/GameArt.h"
#include "tools/assetgen/HelpArt.h"
#include "tools/assetgen/NameRandom.h"
#include "tools/assetgen/PieceArt.h"
#include "tools/assetgen/UiArt.h"

#include <cmath>

namespace {

// Returns false for an unknown name before anything is drawn. Shapes mix fractions of the canvas
// with fixed pixel sizes, so a change of icon size needs a look at both.
bool paintIcon(Canvas& c, const std::string& what) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    if (what == "cheese") {
        cairo_move_to(cr, 2, h - 3);
        cairo_line_to(cr, w - 2, h - 3);
        cairo_line_to(cr, w - 2, h * 0.4);
        cairo_line_to(cr, 4, h * 0.2);
        cairo_close_path(cr);
        c.setColour(rgb255(250, 205, 50));
        cairo_fill_preserve(cr);
        c.setColour(rgb255(150, 100, 10));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Each hole is x, y and radius in fixed pixels; they do not scale with the canvas as the
        // wedge does.
        const double holes[3][3] = {{10, 15, 3}, {21, 12, 2.5}, {24, 19, 2}};
        for (const auto& hole : holes) {
            cairo_arc(cr, hole[0], hole[1], hole[2], 0, 2 * kPi);
            c.setColour(rgb255(200, 150, 20));
            cairo_fill(cr);
        }
    } else if (what == "cross") {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, w - 14, h - 14);
        cairo_move_to(cr, w - 14, 14);
        cairo_line_to(cr, 14, h - 14);
        c.setColour(rgb255(255, 255, 255), 0.7);
        cairo_set_line_width(cr, 18);
        // The same path is stroked twice, so the 12-wide red leaves a white rim of 3 pixels on
        // each side. Without the preserve, the red stroke would have no path left.
        cairo_stroke_preserve(cr);
        c.setColour(rgb255(220, 30, 30), 0.85);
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
        // A negative turn is anticlockwise on screen, so the barrel, drawn along positive x,
        // points up to the right. On a 64-pixel canvas its mouth lands near (57, 23), just below
        // the piece drawn last.
        cairo_rotate(cr, -0.6);
        c.roundedRect(-6, -12, 40, 24, 8);
        silverFill(c, -12, 12, 0);
        cairo_fill_preserve(cr);
        c.setColour(kNavy);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        c.fillRect(30, -13, 5, 26, kSilverDark);
        cairo_restore(cr);
        // Drawn after the barrel, and upright again after the restore, so that the carriage hides
        // the barrel's lower end.
        cairo_move_to(cr, w * 0.12, h - 6);
        cairo_line_to(cr, w * 0.3, h * 0.55);
        cairo_line_to(cr, w * 0.62, h * 0.55);
        cairo_line_to(cr, w * 0.78, h - 6);
        cairo_close_path(cr);
        c.setColour(blueAccent());
        cairo_fill_preserve(cr);
        c.setColour(kNavy);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.45, h * 0.7, 6, 0, 2 * kPi);
        c.setColour(kSilverLight);
        cairo_fill(cr);
        // Pieces are 64 wide at scale 1, so this one comes out 18 pixels wide.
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
            // Fades to nothing exactly at the circle's rim, so the particle shows no hard edge.
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else {
            c.setColour(Rgb{1, 1, 1});
            cairo_fill(cr);
        }
        return true;
    }
    // The third word of the recipe is the number of frames laid side by side, one if it is left
    // out. A strip 256 wide with 4 frames has cells of 64.
    const int frames = argInt(art, 2, 1);
    const double cell = w / frames;
    for (int f = 0; f < frames; ++f) {
        const double cx = f * cell + cell / 2, cy = h / 2;
        // each frame stays inside its cell and gutter
        cairo_save(cr);
        // The clip keeps 2 pixels free on each side, so neighbouring frames are 4 apart. In
        // 64-pixel cells, frame 1 may paint from x 66 to 126 and nothing else.
        cairo_rectangle(cr, f * cell + 2, 2, cell - 4, h - 4);
        cairo_clip(cr);
        if (what == "rocks") {
            cairo_new_path(cr);
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                // Corners stand at equal angles with random radii, giving a rough seven-sided
                // stone. Adding f turns each frame one radian further than the one before.
                const double a = i * 2 * kPi / n + f;
                const double r = cell * random.range(0.25, 0.42);
                const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            c.setColour(Rgb{0.95, 0.95, 0.95});
            cairo_fill(cr);
        } else if (what == "smoke") {
            for (int i = 0; i < 5; ++i) {
                const double x = cx + random.range(-12, 12), y = cy + random.range(-12, 12);
                // Puffs grow with the frame: in a 64-pixel cell the base radius goes from about 10
                // in frame 0 to 25 in frame 3. With the random shift a late puff can reach past
                // the cell, where the clip cuts it.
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
            // Undoes the save above before leaving, so the context goes back to the caller
            // balanced.
            cairo_restore(cr);
            return false;
        }
        cairo_restore(cr);
    }
    return true;
}

// Makes one of two pictures that are laid over each other: the full dark screen with an empty
// trough, or the lit bar alone on an otherwise untouched canvas. Both take the bar's place from
// the same two numbers, so the bar fits the trough.
void loadingScreen(Canvas& c, bool light) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double barY = 470, barH = 36;
    if (!light) {
        c.verticalGradient(0, c.height(), rgb255(10, 22, 56), rgb255(24, 48, 104));
        cairo_paint(cr);
        // Seeded with a fixed word and not the image's path, so renaming the image leaves the
        // pieces where they are.
        NameRandom random(std::string("loading"));
        // pieces tumble down the sides, leaving the title clear
        for (int i = 0; i < 14; ++i) {
            const int kind = 1 + i % 7;
            // Even pieces go left and odd ones right. Either way one number is drawn, so the draws
            // that follow keep their order.
            const double x = (i % 2 == 0) ? random.range(10, 150) : random.range(590, 730);
            const double y = random.range(10, 380);
            const double s = random.range(0.6, 1.1);
            paintPiece(c, PieceStyle::Glossy, kind, random.below(11), x, y, s);
        }
        cairo_new_path(cr);
        // The title is built from the back: a shadow 4 pixels right and down, then the outline,
        // then the gradient.
        c.textPath("Bloopland", 96, w / 2 + 4, 224);
        c.setColour(kInk, 0.6);
        cairo_fill(cr);
        c.textPath("Bloopland", 96, w / 2, 220);
        c.setColour(kNavy);
        cairo_set_line_width(cr, 6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The path is kept for the fill, which covers the inner half of the 6-wide stroke and
        // leaves a 3-pixel outline.
        cairo_stroke_preserve(cr);
        c.verticalGradient(170, 270, rgb255(255, 255, 255), rgb255(170, 190, 230));
        cairo_fill(cr);
        c.textPath("Loading...", 24, w / 2, barY - 30);
        c.setColour(rgb255(200, 215, 245));
        cairo_fill(cr);
        // the empty trough the light bar fills from the left
        cairo_rectangle(cr, 0, barY, w, barH);
        c.setColour(rgb255(6, 10, 26));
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
    // Gathers slanted stripes, 14 wide and 40 apart, into a single path, which the one fill after
    // the loop paints.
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

// Only builds the path, leaving the stroke to the caller, so the glow and the dashed line follow
// exactly the same points.
void routePath(cairo_t* cr) {
    cairo_move_to(cr, kRoute[0][0], kRoute[0][1]);
    const int n = sizeof(kRoute) / sizeof(kRoute[0]);
    for (int i = 1; i < n; ++i) {
        cairo_line_to(cr, kRoute[i][0], kRoute[i][1]);
    }
}

// Draws the parchment map, the glow or the dashed route, depending on the name; any name but the
// first two gives the dashed route. The route's points are fixed pixels, so these pictures must
// share one size to line up.
void journeyMap(Canvas& c, const std::string& which, NameRandom& random) {
    cairo_t* cr = c.cr();
    if (which == "map") {
        c.roundedRect(2, 2, c.width() - 4, c.height() - 4, 18);
        c.verticalGradient(0, c.height(), rgb255(236, 220, 180), rgb255(210, 190, 145));
        cairo_fill_preserve(cr);
        c.setColour(rgb255(110, 80, 40));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // sea, land, hills and trees
        for (int i = 0; i < 5; ++i) {
            const double x = random.range(60, 420), y = random.range(60, 360);
            cairo_arc(cr, x, y, random.range(30, 60), 0, 2 * kPi);
            c.setColour(rgb255(150, 190, 110), 0.5);
            cairo_fill(cr);
        }
        // Trees are drawn after the land patches and before the title, so each layer lies over the
        // one before.
        for (int i = 0; i < 30; ++i) {
            const double x = random.range(30, 450), y = random.range(40, 400);
            cairo_move_to(cr, x, y - 10);
            cairo_line_to(cr, x + 7, y + 4);
            cairo_line_to(cr, x - 7, y + 4);
            cairo_close_path(cr);
            c.setColour(rgb255(60, 110, 50), 0.8);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        c.textPath("The Journey", 28, c.width() / 2, 36);
        c.setColour(rgb255(90, 60, 30));
        cairo_fill(cr);
        return;
    }
    routePath(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (which == "lines_glow") {
        // Strokes 26, 21, 16 and 11 wide lie over one another, widest first. Each adds a little
        // cover, so the glow builds from 0.18 at the rim to about 0.55 along the middle.
        for (int i = 4; i >= 1; --i) {
            cairo_set_line_width(cr, 6 + i * 5);
            c.setColour(rgb255(255, 230, 90), 0.18);
            cairo_stroke_preserve(cr);
        }
        // The last stroke kept its path too, so it is dropped here or it would join the next thing
        // drawn.
        cairo_new_path(cr);
        return;
    }
    // Round caps add 3 pixels to each end of a dash, so with a 6-wide line the dashes look 18 long
    // and the gaps 2.
    const double dash[2] = {12, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 6);
    c.setColour(rgb255(200, 30, 30));
    cairo_stroke(cr);
    // Back to a solid line, or the rings around the stops would be dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Indexes into kRoute, whose last point is 12. Six stops mark the ends of the five legs, the
    // first leg being points 0 to 3. Adding or removing a route point means renumbering these.
    const int stops[6] = {0, 3, 6, 8, 10, 12};
    for (const int s : stops) {
        cairo_arc(cr, kRoute[s][0], kRoute[s][1], 7, 0, 2 * kPi);
        c.setColour(rgb255(255, 255, 255));
        cairo_fill_preserve(cr);
        c.setColour(rgb255(200, 30, 30));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

} // namespace

// Each entry gives a name, an image path, a pixel's x and y, and the colour expected there. The
// first two take their colours from shared constants. The web colours are written out and must
// match kWebStrand and kCornerKnotColour in GameArt.cpp, so change them together. The strand's x
// of 160 is the middle of frame 2 when cells are 64 wide.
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
     {kBlankColour[0], kBlankColour[1], kBlankColour[2]}},
    // Frame 2's strand, 21 pixels down (half way to the aimed cell).
    {"web_strand", "Themes/default/Images/web_shoot.png", 160, 21, {236, 240, 252}},
    {"corner_web", "Themes/default/Images/corner_web.png", 3, 60, {222, 228, 246}},
};
// Counted from the table, so a new probe needs no other change here.
const int kArtProbeCount = sizeof(kArtProbes) / sizeof(kArtProbes[0]);

void paintAppIcon(Canvas& c) {
    // The scale follows the width alone: a 32-pixel icon gives 0.5, a 128-pixel one 2. The canvas
    // should be square for the piece to fit.
    paintPiece(c, PieceStyle::Glossy, 6, 4, 0, 0, c.width() / 64.0);
}

// Returns false and fills error when no painter accepts the recipe; on success error is left as it
// was. The recipe must hold at least one word, since the first is read unchecked.
bool paintImage(const ManifestEntry& e, Canvas& c, std::string& error) {
    const std::vector<std::string>& art = e.m_art;
    const std::string& painter = art[0];
    // Made afresh for each image from its path, so adding or reordering manifest entries does not
    // disturb the random details of the others.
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
        // Help, journey map and loading recipes do not fail on an unknown second word: they draw a
        // spider scene, the dashed route or the dark screen instead, so a misspelt name there
        // raises no error.
        helpScene(c, art[1], random);
    } else if (painter == "caption" && art.size() > 2) {
        // Needs three words or more: the second is a number and all from the third on make up the
        // text.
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
