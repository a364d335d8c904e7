/*
 * Paints whole-canvas pictures from noise, waves and cairo shapes: a backdrop looked up by name in
 * a table of painters, or a journey scene stacked from sky to foreground. A painter with both
 * shades the canvas first through perPixel, often with a Fractal for irregularity, then draws its
 * shapes on top; the other order would erase them. The random generator is shared along the way,
 * so adding, removing or moving a draw changes what is painted after it. Several painters place
 * shapes by fixed coordinates up to 512 and so expect a canvas of that size.
 */
#include "tools/assetgen/BackgroundArt.h"

#include "tools/assetgen/ArtPi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Tileable value noise on a lattice of `cells` per side.
class Noise {
public:
    // Takes cells * cells draws from the generator, so a change of lattice size also shifts the
    // draws that follow.
    Noise(NameRandom& random, int cells) : m_cells(cells), m_values(cells * cells) {
        for (double& v : m_values) {
            v = random.uniform();
        }
    }
    // Blends the four lattice values around the point, first along x, then along y. With 4 cells,
    // u = 0.95 gives x = 3.8: columns 3 and 4 are blended, column 4 wraps to 0, and the weight 0.8
    // is smoothed to 0.896.
    double at(double u, double v) const { // u, v in [0, 1), wraps
        const double x = u * m_cells, y = v * m_cells;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        auto g = [&](int i, int j) {
            // The second modulo brings a negative index back into range, since % keeps the sign of
            // its left operand.
            i = ((i % m_cells) + m_cells) % m_cells;
            j = ((j % m_cells) + m_cells) % m_cells;
            return m_values[j * m_cells + i];
        };
        const double a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx;
        const double b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }

private:
    // Its slope is zero at 0 and 1, so the lattice lines don't show as creases.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    int m_cells;
    std::vector<double> m_values;
};

// Sums noise layers, each with twice the cells and half the weight of the one before. Base 4 with
// 4 octaves gives lattices of 4, 8, 16 and 32 cells weighted 1, 0.5, 0.25 and 0.125.
class Fractal {
public:
    Fractal(NameRandom& random, int baseCells, int octaves) {
        for (int i = 0; i < octaves; ++i) {
            m_layers.emplace_back(random, baseCells << i);
        }
    }
    double at(double u, double v) const {
        double sum = 0, amp = 1, total = 0;
        for (const Noise& n : m_layers) {
            sum += n.at(u, v) * amp;
            total += amp;
            amp *= 0.5;
        }
        // Dividing by the total weight, 1.875 for four octaves, keeps the sum in the range of a
        // single layer. At least one octave is needed, or this is 0 / 0.
        return sum / total;
    }

private:
    std::vector<Noise> m_layers;
};

// Builds an opaque 0xAARRGGBB word, clamping first so that a component out of range can't spill
// into its neighbour's bits. (1, 0.5, 0) becomes 0xffff8000, as 127.5 rounds up to 128.
uint32_t pack(const Rgb& c) {
    auto b = [](double v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return 0xff000000u | (b(c.m_r) << 16) | (b(c.m_g) << 8) | b(c.m_b);
}

// Overwrites the whole canvas with shade's result. Coordinates are taken at pixel centres, so u
// and v stay strictly between 0 and 1, as Noise::at expects. The stride counts pixels here, not
// bytes, because it indexes 32-bit words.
void perPixel(Canvas& canvas, const std::function<Rgb(double u, double v)>& shade) {
    // Pending cairo drawing must reach the pixels before they are written directly, and cairo must
    // be told afterwards that they changed.
    canvas.flush();
    uint32_t* px = canvas.pixels();
    const int s = canvas.stride();
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            px[y * s + x] = pack(shade((x + 0.5) / canvas.width(), (y + 0.5) / canvas.height()));
        }
    }
    canvas.markDirty();
}

// Spreads t evenly over the stops: with three stops, t = 0.75 becomes 1.5, halfway between the
// second and the third. Needs at least two stops, as size() - 2 is unsigned and would wrap.
Rgb ramp(const std::vector<Rgb>& stops, double t) {
    t = std::clamp(t, 0.0, 1.0) * (stops.size() - 1);
    // The cap matters at t = 1, where the last pair is used with a full blend instead of reading
    // past the end.
    const size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
    return mix(stops[i], stops[i + 1], t - i);
}

void grid(Canvas& c, NameRandom& r, const Rgb& base, const Rgb& line, int cells) {
    Fractal f(r, 4, 4);
    perPixel(c, [&](double u, double v) {
        const double n = f.at(u, v);
        // Distance from the middle of the cell along one axis, 0 at the centre and 0.5 on the
        // border. Taking the larger of the two makes the contours square.
        const double gu = std::fabs(std::fmod(u * cells, 1.0) - 0.5);
        const double gv = std::fabs(std::fmod(v * cells, 1.0) - 0.5);
        const double edge = std::max(gu, gv);
        // The line fades in from 0.43 and is solid from 0.48. With 8 cells over 512 pixels a cell
        // is 64 wide, so about 1.3 solid pixels lie on either side of a border. The fainter glow
        // begins further in, at 0.3.
        const double lineAmt = std::clamp((edge - 0.43) / 0.05, 0.0, 1.0);
        const double glow = std::clamp((edge - 0.3) / 0.2, 0.0, 1.0) * 0.25;
        Rgb b = mix(base, lighter(base, 0.12), n);
        b = mix(b, line, glow);
        return mix(b, line, lineAmt);
    });
}

void plaid(Canvas& c, NameRandom& r, const Rgb& a, const Rgb& b, const Rgb& stripe) {
    Fractal f(r, 8, 3);
    perPixel(c, [&](double u, double v) {
        auto band = [](double t, int n) { return std::sin(t * n * 2 * kPi) > 0.2 ? 1.0 : 0.0; };
        const double h = band(u, 4), w = band(v, 4);
        // Marks thin stripes where u * 8 or v * 8 is close to a whole number. The added 0.5 moves
        // those points to the middle of the fmod range, so both sides of the stripe are caught by
        // one test.
        const double thin = (std::fabs(std::fmod(u * 8 + 0.5, 1.0) - 0.5) < 0.04 ||
                             std::fabs(std::fmod(v * 8 + 0.5, 1.0) - 0.5) < 0.04)
                                ? 1.0
                                : 0.0;
        // The two bands add up to 0, 1 or 2, giving plain a, an even mix where one band crosses,
        // and plain b where both do.
        Rgb col = mix(a, b, (h + w) * 0.5);
        col = mix(col, stripe, thin * 0.7);
        // a woven twill
        const int tx = static_cast<int>(u * 512), ty = static_cast<int>(v * 512);
        // Diagonal threads two steps wide, alternately raised and lowered. The max below cuts off
        // negative amounts, so the lowered threads mostly keep the plain colour.
        const double twill = ((tx + ty) / 2) % 2 ? 0.04 : -0.04;
        return lighter(col, std::max(0.0, twill + (f.at(u, v) - 0.5) * 0.1));
    });
}

void stripesVertical(Canvas& c, NameRandom& r, const Rgb& a, const Rgb& b) {
    Fractal f(r, 4, 4);
    perPixel(c, [&](double u, double v) {
        // Eight stripes across the width, their edges pushed sideways by up to 2 radians of noise.
        // The weights 0.7 and 0.3 add up to 1, so the mix drifts towards b going down without
        // leaving its range.
        const double s = 0.5 + 0.5 * std::sin(u * 16 * kPi + f.at(u, v) * 2);
        return mix(a, b, s * 0.7 + 0.3 * v);
    });
}

void marbleLike(Canvas& c, NameRandom& r, const std::vector<Rgb>& stops, double veins, bool tiles) {
    Fractal f(r, 4, 6);
    perPixel(c, [&](double u, double v) {
        const double n = f.at(u, v);
        // Diagonal waves bent by the noise. As u + v runs from 0 to 2, veins is the number of full
        // waves from corner to corner before the noise displaces them.
        double t = 0.5 + 0.5 * std::sin((u + v) * veins * kPi + n * 10);
        if (tiles) {
            const double gu = std::fabs(std::fmod(u * 4, 1.0) - 0.5);
            const double gv = std::fabs(std::fmod(v * 4, 1.0) - 0.5);
            // Joint between the 4 by 4 tiles. On 512 pixels a tile is 128 wide, so the joint takes
            // about 2 pixels on each side of the border.
            if (std::max(gu, gv) > 0.485) {
                return darker(stops.front(), 0.35);
            }
            // Tiles alternate like a chessboard: t = 0.5 becomes 0.4 on even tiles and 0.6 on odd
            // ones. Scaling by 0.8 first leaves room for the extra 0.2.
            t = t * 0.8 + ((static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2) * 0.2;
        }
        // The power favours the first stops: 0.5 falls to about 0.35, so the last colour is left
        // to the crests.
        return ramp(stops, std::pow(t, 1.5));
    });
}

void kaleidoscope(Canvas& c, NameRandom& r, const std::vector<Rgb>& stops, int folds) {
    Fractal f(r, 4, 4);
    perPixel(c, [&](double u, double v) {
        const double dx = u - 0.5, dy = v - 0.5;
        const double rad = std::sqrt(dx * dx + dy * dy);
        // Adding pi moves the angle from -pi..pi to 0..2 pi, so fmod below never sees a negative
        // value.
        double a = std::atan2(dy, dx) + kPi;
        const double seg = 2 * kPi / folds;
        // Folds the circle into equal wedges and mirrors the second half of each, so neighbours
        // meet without a seam. With 8 folds a wedge is 45 degrees: 60 becomes 15, and 40 becomes
        // 5.
        a = std::fmod(a, seg);
        if (a > seg / 2) {
            a = seg - a;
        }
        const double n = f.at(a / seg * 0.5, rad);
        const double t = 0.5 + 0.5 * std::sin(rad * 30 + n * 8 + a * 6);
        // Colours fall back towards the first stop away from the centre.
        return ramp(stops, t * (1 - rad * 0.5));
    });
}

void radialRays(Canvas& c, NameRandom& r, const Rgb& a, const Rgb& b, int rays, double cx,
                double cy, double twist) {
    Fractal f(r, 4, 3);
    perPixel(c, [&](double u, double v) {
        const double dx = u - cx, dy = v - cy;
        const double rad = std::sqrt(dx * dx + dy * dy);
        const double ang = std::atan2(dy, dx) + rad * twist;
        // A whole number of rays hides the jump of atan2 from pi to -pi, because the cosine comes
        // round to the same value there.
        const double s = 0.5 + 0.5 * std::cos(ang * rays);
        const Rgb col = mix(a, b, s * 0.75 + f.at(u, v) * 0.25);
        // The cap is for centres off the canvas: it takes effect from a radius of about 1.11,
        // which a centre in the middle never reaches, its corners being at 0.71.
        return darker(col, std::min(0.5, rad * 0.45));
    });
}

void starfield(Canvas& c, NameRandom& r, const Rgb& deep, const Rgb& nebula, int stars) {
    Fractal f(r, 4, 6);
    perPixel(c, [&](double u, double v) {
        const double n = f.at(u, v);
        // Noise up to 0.35 stays plain deep sky and the rest is stretched to 0..1. The max is
        // needed because a negative base with a fractional power gives NaN.
        return mix(deep, nebula, std::pow(std::max(0.0, n - 0.35) / 0.65, 1.6));
    });
    cairo_t* cr = c.cr();
    for (int i = 0; i < stars; ++i) {
        const double x = r.range(0, c.width()), y = r.range(0, c.height());
        // About 92 in 100 stars are small; the others are larger and stand out.
        const double rad = r.uniform() < 0.92 ? r.range(0.5, 1.3) : r.range(1.5, 2.6);
        cairo_arc(cr, x, y, rad, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, r.range(0.8, 1.0), r.range(0.5, 1.0));
        cairo_fill(cr);
    }
}

void flowers(Canvas& c, NameRandom& r, const Rgb& ground, const std::vector<Rgb>& petals, int count,
             double size) {
    // One cell makes a single frame along the canvas edge, so this serves as a softly mottled
    // ground.
    grid(c, r, ground, lighter(ground, 0.08), 1);
    cairo_t* cr = c.cr();
    for (int i = 0; i < count; ++i) {
        const double x = r.range(0, c.width()), y = r.range(0, c.height());
        const double s = size * r.range(0.6, 1.2);
        // The colour, petal count and rotation are drawn before the copies are made, so that all
        // nine copies match. petals must not be empty.
        const Rgb p = petals[r.below(static_cast<int>(petals.size()))];
        const int n = r.between(5, 7);
        const double rot = r.range(0, kPi);
        // Repeats the flower one canvas away in each direction, so what crosses an edge comes back
        // in at the opposite one. A flower reaches 1.05 * s from its centre, about 43 pixels at
        // size 34, so one row of copies on each side is enough.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const double ox = x + dx * c.width(), oy = y + dy * c.height();
                for (int k = 0; k < n; ++k) {
                    const double a = rot + k * 2 * kPi / n;
                    cairo_save(cr);
                    cairo_translate(cr, ox + std::cos(a) * s * 0.55, oy + std::sin(a) * s * 0.55);
                    cairo_rotate(cr, a);
                    cairo_scale(cr, 1, 0.55);
                    cairo_arc(cr, 0, 0, s * 0.5, 0, 2 * kPi);
                    // The path keeps its squashed, rotated shape after the restore, as cairo
                    // transforms points when they are added. The next petal then starts from the
                    // unturned matrix.
                    cairo_restore(cr);
                    cairo_set_source_rgba(cr, p.m_r, p.m_g, p.m_b, 0.85);
                    cairo_fill(cr);
                }
                cairo_arc(cr, ox, oy, s * 0.22, 0, 2 * kPi);
                cairo_set_source_rgb(cr, 0.98, 0.85, 0.3);
                cairo_fill(cr);
            }
        }
    }
}

void circuit(Canvas& c, NameRandom& r) {
    perPixel(c, [&](double u, double v) {
        return mix(rgb255(10, 60, 40), rgb255(16, 84, 52), 0.5 + 0.5 * std::sin(u * 3 + v * 2));
    });
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 90; ++i) {
        // Traces start on a 16-pixel lattice and move by multiples of 16, so they stay aligned. A
        // walk may leave the canvas, where cairo clips it.
        double x = r.below(32) * 16 + 8, y = r.below(32) * 16 + 8;
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 5; ++k) {
            const int dir = r.below(4);
            const double len = r.between(2, 6) * 16;
            // Each step moves along one axis: directions 0 and 1 change x, 2 and 3 change y.
            x += dir == 0 ? len : dir == 1 ? -len : 0;
            y += dir == 2 ? len : dir == 3 ? -len : 0;
            cairo_line_to(cr, x, y);
        }
        cairo_set_source_rgba(cr, 0.75, 0.65, 0.3, 0.8);
        cairo_stroke(cr);
        // x and y still hold the end of the walk, so the solder pad lands on the last point of the
        // trace.
        cairo_arc(cr, x, y, 4, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.85, 0.8, 0.55);
        cairo_fill(cr);
    }
    for (int i = 0; i < 10; ++i) {
        // The largest x is 27 * 16 + 16 = 448, so a chip 48 wide ends at 496 and stays on the
        // canvas.
        const double x = r.below(28) * 16 + 16, y = r.below(28) * 16 + 16;
        c.roundedRect(x, y, 48, 32, 3);
        c.setColour(rgb255(28, 28, 34));
        cairo_fill(cr);
    }
}

void footballs(Canvas& c, NameRandom& r) {
    grid(c, r, rgb255(40, 110, 50), rgb255(60, 140, 70), 2);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Even rows shift 16 pixels left and odd rows 16 right, so the balls are staggered:
            // the first column sits at x = 48 or 80.
            const double x = i * 128 + 64 + (j % 2) * 32 - 16, y = j * 128 + 64;
            cairo_arc(cr, x, y, 34, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            for (int k = 0; k < 6; ++k) {
                const double a = k * kPi / 3 + (k == 0 ? 0 : 0);
                // Patch 0 sits in the centre and the others 24 pixels out. With a patch radius of
                // 9 they reach 33, just inside the ball's 34.
                const double px = x + (k == 0 ? 0 : std::cos(a) * 24);
                const double py = y + (k == 0 ? 0 : std::sin(a) * 24);
                cairo_new_path(cr);
                for (int q = 0; q < 5; ++q) {
                    const double b = -kPi / 2 + q * 2 * kPi / 5;
                    const double qx = px + std::cos(b) * 9, qy = py + std::sin(b) * 9;
                    q == 0 ? cairo_move_to(cr, qx, qy) : cairo_line_to(cr, qx, qy);
                }
                cairo_close_path(cr);
                // A clip can only be narrowed, so the save and restore lift it again before the
                // next patch.
                cairo_save(cr);
                cairo_arc(cr, x, y, 33, 0, 2 * kPi);
                cairo_clip(cr);
                cairo_new_path(cr);
                for (int q = 0; q < 5; ++q) {
                    const double b = -kPi / 2 + q * 2 * kPi / 5;
                    const double qx = px + std::cos(b) * 9, qy = py + std::sin(b) * 9;
                    q == 0 ? cairo_move_to(cr, qx, qy) : cairo_line_to(cr, qx, qy);
                }
                cairo_close_path(cr);
                cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
                cairo_fill(cr);
                cairo_restore(cr);
            }
        }
    }
}

void splatter(Canvas& c, NameRandom& r, const Rgb& ground, const Rgb& paint) {
    Fractal f(r, 4, 4);
    perPixel(c, [&](double u, double v) { return mix(ground, lighter(ground, 0.1), f.at(u, v)); });
    cairo_t* cr = c.cr();
    for (int i = 0; i < 40; ++i) {
        const double x = r.range(0, 512), y = r.range(0, 512), s = r.range(8, 34);
        const Rgb p = mix(paint, darker(paint, 0.4), r.uniform());
        // Set once per blob: filling clears the path but keeps the source, so the droplets take
        // the blob's colour.
        cairo_set_source_rgba(cr, p.m_r, p.m_g, p.m_b, 0.9);
        cairo_arc(cr, x, y, s, 0, 2 * kPi);
        cairo_fill(cr);
        for (int k = 0; k < 9; ++k) {
            // Droplets are centred from 1.1 to 2.4 blob radii away, beyond the blob's rim.
            const double a = r.range(0, 2 * kPi), d = s * r.range(1.1, 2.4);
            cairo_arc(cr, x + std::cos(a) * d, y + std::sin(a) * d, s * r.range(0.08, 0.3), 0,
                      2 * kPi);
            cairo_fill(cr);
        }
    }
}

void curtain(Canvas& c, NameRandom& r, const Rgb& cloth) {
    Fractal f(r, 4, 3);
    perPixel(c, [&](double u, double v) {
        // Seven folds across the width; the inner sine makes them sway slightly on the way down.
        const double fold = 0.5 + 0.5 * std::sin(u * 14 * kPi + std::sin(v * 3) * 0.6);
        // The power narrows the lit part of a fold, and the 0.35 floor keeps the creases from
        // going fully dark.
        const double light = 0.35 + 0.65 * std::pow(fold, 1.8);
        return mix(darker(cloth, 0.6), lighter(cloth, 0.15), light * (0.9 + 0.1 * f.at(u, v)));
    });
}

void sky(Canvas& c, NameRandom& r, const Rgb& top, const Rgb& bottom, double clouds) {
    Fractal f(r, 4, 6);
    perPixel(c, [&](double u, double v) {
        const Rgb b = mix(top, bottom, v);
        // Only noise above 1 - clouds forms cloud, rescaled to start from 0. With clouds = 0.25,
        // noise of 0.8 gives 0.2, then a blend of 0.36 towards white. clouds must be above 0, as
        // it is the divisor.
        const double n = std::max(0.0, f.at(u, v) - (1 - clouds)) / clouds;
        return mix(b, Rgb{0.97, 0.97, 1.0}, std::min(1.0, n * 1.8));
    });
}

void water(Canvas& c, NameRandom& r) {
    Fractal f(r, 4, 5);
    perPixel(c, [&](double u, double v) {
        const double n = f.at(u, v);
        // The term peaks where the sine crosses zero, and the sixth power leaves thin bright
        // lines: a sine of 0.2 already drops it to about 0.26.
        const double caustic = std::pow(1 - std::fabs(std::sin((n * 8 + u * 2) * kPi)), 6);
        return mix(mix(rgb255(10, 70, 130), rgb255(20, 120, 170), v), Rgb{0.7, 0.9, 1.0},
                   caustic * 0.45);
    });
}

// season indexes both colour tables unchecked, so it must be 0 to 3. Sky, hills and then particles
// are painted from back to front.
void seasonal(Canvas& c, NameRandom& r, int season) {
    static const Rgb skies[4][2] = {
        {{0.55, 0.8, 0.95}, {0.85, 0.95, 0.8}},  // spring
        {{0.25, 0.55, 0.95}, {0.7, 0.9, 1.0}},   // summer
        {{0.85, 0.55, 0.35}, {0.95, 0.8, 0.55}}, // fall
        {{0.55, 0.65, 0.8}, {0.88, 0.92, 0.98}}, // winter
    };
    sky(c, r, skies[season][0], skies[season][1], 0.25);
    cairo_t* cr = c.cr();
    // rolling hills
    static const Rgb hills[4] = {
        {0.35, 0.7, 0.3}, {0.25, 0.6, 0.2}, {0.6, 0.4, 0.15}, {0.92, 0.94, 0.98}};
    for (int layer = 0; layer < 3; ++layer) {
        const double base = 330 + layer * 60;
        cairo_move_to(cr, 0, 512);
        for (int x = 0; x <= 512; x += 8) {
            // Nearer layers lie 60 pixels lower and have one more wave; adding layer to the phase
            // keeps their crests from lining up.
            cairo_line_to(cr, x, base + 24 * std::sin(x / 512.0 * 2 * kPi * (layer + 1) + layer));
        }
        cairo_line_to(cr, 512, 512);
        cairo_close_path(cr);
        const Rgb h = darker(hills[season], 0.12 * layer);
        c.setColour(h);
        cairo_fill(cr);
    }
    const int count = 70;
    for (int i = 0; i < count; ++i) {
        const double x = r.range(0, 512), y = r.range(0, 512), s = r.range(3, 9);
        // Each case leaves a path and a source behind for the shared fill after the switch. A new
        // case must do the same.
        switch (season) {
        case 0: // blossoms
            cairo_arc(cr, x, y, s * 0.7, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 0.7, 0.85, 0.85);
            break;
        case 1: // sun flecks
            // Scaling y by 0.6 keeps the flecks above about 307, where the hills begin.
            cairo_arc(cr, x, y * 0.6, s * 0.4, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 1, 0.8, 0.5);
            break;
        case 2: { // leaves
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, r.range(0, kPi));
            cairo_scale(cr, 1, 0.5);
            cairo_arc(cr, 0, 0, s * 1.2, 0, 2 * kPi);
            cairo_restore(cr);
            const Rgb leaf = hsv(r.range(10, 45), 0.85, 0.85);
            cairo_set_source_rgba(cr, leaf.m_r, leaf.m_g, leaf.m_b, 0.9);
            break;
        }
        default: // snow
            cairo_arc(cr, x, y, s * 0.45, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            break;
        }
        cairo_fill(cr);
    }
}

void swirl(Canvas& c, NameRandom& r, const std::vector<Rgb>& stops, double twist) {
    Fractal f(r, 4, 4);
    perPixel(c, [&](double u, double v) {
        const double dx = u - 0.5, dy = v - 0.5;
        const double rad = std::sqrt(dx * dx + dy * dy);
        const double a = std::atan2(dy, dx) + rad * twist;
        // Three arms. The factor must stay whole, or a seam would show where atan2 jumps; a twist
        // of 0 leaves straight wedges.
        const double t = 0.5 + 0.5 * std::sin(a * 3 + f.at(u, v) * 3);
        return ramp(stops, t * (1 - rad * 0.6));
    });
}

void rose(Canvas& c, NameRandom& r) {
    swirl(c, r, {rgb255(40, 10, 20), rgb255(110, 20, 44), rgb255(170, 60, 80)}, 0);
    cairo_t* cr = c.cr();
    // Petals on a golden-angle spiral, largest first, each cupped by a
    // darker rim, so the bloom closes towards its heart.
    const int petals = 46;
    // Counts down to 0 inclusive, so 47 petals are drawn and the small inner ones end up on top.
    for (int k = petals; k >= 0; --k) {
        const double a = k * 2.39996;
        const double rad = 8 + k * 4.6;
        const double cx = 256 + std::cos(a) * rad * 0.55, cy = 256 + std::sin(a) * rad * 0.55;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The extra quarter turn lays the petal's long side across the line from the centre, so
        // the petals wrap around the heart.
        cairo_rotate(cr, a + kPi / 2);
        cairo_scale(cr, 1.0, 0.62);
        cairo_arc(cr, 0, 0, rad * 0.62, 0, 2 * kPi);
        cairo_restore(cr);
        const double t = static_cast<double>(k) / petals;
        const Rgb p = mix(rgb255(250, 110, 130), rgb255(150, 14, 40), t);
        // Made after the restore, so the gradient is a circle in canvas coordinates. It reaches
        // the rim colour at the petal's tips.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, rad * 0.62);
        cairo_pattern_add_color_stop_rgb(g, 0, p.m_r, p.m_g, p.m_b);
        const Rgb rim = darker(p, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 1, rim.m_r, rim.m_g, rim.m_b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        c.setColour(darker(p, 0.6), 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void grass(Canvas& c, NameRandom& r) {
    Fractal f(r, 16, 4);
    perPixel(c, [&](double u, double v) {
        // About 38 blades across the width (240 / 2 pi), bent by up to 30 radians of noise, enough
        // to break up the regular stripes.
        const double blade = 0.5 + 0.5 * std::sin(u * 240 + f.at(u, v) * 30);
        return mix(rgb255(30, 90, 20), rgb255(110, 180, 60), blade * 0.6 + f.at(u, v) * 0.4);
    });
}

// Pairs a recipe name with its painter. The painter is a plain function pointer, so a lambda in
// the table can't capture; fixed colours and counts are passed inside its body.
struct Backdrop {
    const char* m_name;
    void (*m_paint)(Canvas& c, NameRandom& r);
};

// Every backdrop by its recipe name: the blank one, the menu's and the
// selectable styles, each with its own colours.
const Backdrop kBackdrops[] = {
    {"blank",
     [](Canvas& c, NameRandom&) {
         c.fillRect(0, 0, c.width(), c.height(),
                    rgb255(kBlankColour[0], kBlankColour[1], kBlankColour[2]));
     }},
    {"menu",
     [](Canvas& c, NameRandom& r) {
         marbleLike(c, r, {rgb255(20, 40, 90), rgb255(40, 80, 150), rgb255(150, 170, 200)}, 3,
                    false);
     }},
    {"blackgrid",
     [](Canvas& c, NameRandom& r) { grid(c, r, rgb255(22, 22, 26), rgb255(70, 90, 120), 8); }},
    {"greengrid",
     [](Canvas& c, NameRandom& r) { grid(c, r, rgb255(16, 60, 30), rgb255(80, 200, 110), 8); }},
    {"purplegrid",
     [](Canvas& c, NameRandom& r) { grid(c, r, rgb255(48, 20, 70), rgb255(170, 110, 220), 8); }},
    {"bluekaleidscope",
     [](Canvas& c, NameRandom& r) {
         kaleidoscope(c, r, {rgb255(18, 34, 74), rgb255(40, 110, 200), rgb255(140, 200, 240)}, 8);
     }},
    {"bluerug",
     [](Canvas& c, NameRandom& r) {
         plaid(c, r, rgb255(30, 50, 110), rgb255(50, 80, 150), rgb255(200, 210, 240));
     }},
    {"bluevertical",
     [](Canvas& c, NameRandom& r) {
         stripesVertical(c, r, rgb255(24, 50, 120), rgb255(70, 120, 200));
     }},
    {"darkblue",
     [](Canvas& c, NameRandom& r) {
         marbleLike(c, r, {rgb255(8, 16, 46), rgb255(22, 40, 96), rgb255(40, 70, 140)}, 2, false);
     }},
    {"graystone",
     [](Canvas& c, NameRandom& r) {
         marbleLike(c, r, {rgb255(70, 70, 74), rgb255(110, 108, 110), rgb255(150, 148, 150)}, 1,
                    true);
     }},
    {"marbletile",
     [](Canvas& c, NameRandom& r) {
         marbleLike(c, r, {rgb255(150, 140, 130), rgb255(200, 195, 185), rgb255(235, 230, 225)}, 5,
                    true);
     }},
    {"marble",
     [](Canvas& c, NameRandom& r) {
         marbleLike(c, r, {rgb255(60, 70, 90), rgb255(160, 165, 175), rgb255(230, 230, 235)}, 6,
                    false);
     }},
    {"purpleflowers",
     [](Canvas& c, NameRandom& r) {
         flowers(c, r, rgb255(60, 30, 90), {rgb255(180, 120, 230), rgb255(220, 170, 250)}, 36, 34);
     }},
    {"purpleplaid",
     [](Canvas& c, NameRandom& r) {
         plaid(c, r, rgb255(70, 30, 100), rgb255(110, 60, 150), rgb255(230, 200, 250));
     }},
    {"redplaid",
     [](Canvas& c, NameRandom& r) {
         plaid(c, r, rgb255(140, 20, 30), rgb255(90, 16, 24), rgb255(30, 30, 40));
     }},
    {"turquoise",
     [](Canvas& c, NameRandom& r) {
         marbleLike(c, r, {rgb255(10, 90, 100), rgb255(30, 160, 170), rgb255(120, 220, 220)}, 3,
                    false);
     }},
    {"spring", [](Canvas& c, NameRandom& r) { seasonal(c, r, 0); }},
    {"summer", [](Canvas& c, NameRandom& r) { seasonal(c, r, 1); }},
    {"fall", [](Canvas& c, NameRandom& r) { seasonal(c, r, 2); }},
    {"winter", [](Canvas& c, NameRandom& r) { seasonal(c, r, 3); }},
    {"aquazoom",
     [](Canvas& c, NameRandom& r) {
         radialRays(c, r, rgb255(10, 90, 140), rgb255(60, 200, 220), 24, 0.5, 0.5, 0);
     }},
    {"bluefoil",
     [](Canvas& c, NameRandom& r) {
         // Twelve waves, against 1 to 6 in the stone styles, crowd the bands together for a
         // metallic sheen.
         marbleLike(c, r, {rgb255(20, 40, 120), rgb255(90, 140, 230), rgb255(210, 230, 255)}, 12,
                    false);
     }},
    {"chromefoil",
     [](Canvas& c, NameRandom& r) {
         marbleLike(c, r, {rgb255(70, 74, 84), rgb255(170, 176, 186), rgb255(240, 242, 248)}, 12,
                    false);
     }},
    {"circuitboard", circuit},
    {"footballs", footballs},
    {"galaxy", [](Canvas& c,
                  NameRandom& r) { starfield(c, r, rgb255(6, 8, 26), rgb255(110, 60, 160), 420); }},
    {"galaxies",
     [](Canvas& c, NameRandom& r) {
         starfield(c, r, rgb255(8, 10, 30), rgb255(40, 100, 170), 600);
     }},
    {"grass", grass},
    {"pink",
     [](Canvas& c, NameRandom& r) {
         kaleidoscope(c, r, {rgb255(150, 40, 90), rgb255(230, 120, 170), rgb255(255, 210, 230)}, 6);
     }},
    {"purplecurtain", [](Canvas& c, NameRandom& r) { curtain(c, r, rgb255(110, 40, 150)); }},
    {"redsplatter",
     [](Canvas& c, NameRandom& r) { splatter(c, r, rgb255(230, 220, 210), rgb255(190, 20, 30)); }},
    {"sky", [](Canvas& c,
               NameRandom& r) { sky(c, r, rgb255(40, 100, 200), rgb255(150, 200, 250), 0.45); }},
    {"starburst",
     [](Canvas& c, NameRandom& r) {
         radialRays(c, r, rgb255(200, 90, 10), rgb255(250, 210, 60), 16, 0.5, 0.5, 0);
     }},
    {"water", water},
    {"green_fan",
     [](Canvas& c, NameRandom& r) {
         // The centre lies just below the bottom edge, so the rays open upwards like a fan.
         radialRays(c, r, rgb255(20, 80, 30), rgb255(120, 200, 90), 10, 0.5, 1.05, 0);
     }},
    {"purple_swirl",
     [](Canvas& c, NameRandom& r) {
         // A twist of 14 turns the arms by about 9.9 radians, over one and a half turns, between
         // centre and corner.
         swirl(c, r, {rgb255(40, 10, 70), rgb255(130, 60, 190), rgb255(230, 180, 250)}, 14);
     }},
    {"rose", rose},
    {"abstract_flower",
     [](Canvas& c, NameRandom& r) {
         kaleidoscope(c, r, {rgb255(120, 40, 20), rgb255(240, 150, 40), rgb255(250, 230, 150)}, 5);
     }},
};

// Eighteen stops along the route: shore, forest, hills, desert, snow,
// night, in three steps each, darkening a little towards the end.
const Rgb kJourneySkies[6] = {{0.3, 0.6, 0.9}, {0.3, 0.55, 0.4}, {0.55, 0.7, 0.9},
                              {0.9, 0.7, 0.4}, {0.7, 0.8, 0.92}, {0.08, 0.1, 0.3}};
// Indexed by leg, in the same order as the skies, and darkened further by journeyHills.
const Rgb kJourneyGrounds[6] = {{0.85, 0.78, 0.55}, {0.15, 0.4, 0.18},  {0.35, 0.6, 0.3},
                                {0.85, 0.65, 0.35}, {0.92, 0.94, 0.98}, {0.15, 0.18, 0.3}};

// The sea along the shore, with a few wave crests.
void journeySea(Canvas& c, NameRandom& r, double step) {
    cairo_t* cr = c.cr();
    // The sea rises 10 pixels with each level of the leg: its top is at 300, 290, then 280. The
    // hills are painted later and hide its lower part.
    cairo_rectangle(cr, 0, 300 - step * 30, 512, 60);
    c.setColour(rgb255(40, 110, 180));
    cairo_fill(cr);
    for (int i = 0; i < 24; ++i) {
        // The crests shift by the same step * 30 as the water, which keeps them inside the band.
        const double x = r.range(0, 500), y = r.range(305, 350) - step * 30;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 5, y - 4, x + 10, y - 4, x + 15, y);
        c.setColour(Rgb{0.9, 0.95, 1.0}, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void journeyPyramids(Canvas& c, NameRandom& r, double step) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        // The foot is at 330 or a little higher, where the hills painted afterwards cover it.
        const double x = 90 + i * 150 + r.range(-20, 20), base = 330 - step * 20;
        const double hh = r.range(70, 120);
        cairo_move_to(cr, x - hh, base);
        cairo_line_to(cr, x, base - hh);
        cairo_line_to(cr, x + hh, base);
        cairo_close_path(cr);
        c.setColour(rgb255(214, 170, 96));
        cairo_fill(cr);
        // The shaded side shares the apex and the right corner with the lit face, and its third
        // point on the base line suggests a corner edge.
        cairo_move_to(cr, x, base - hh);
        cairo_line_to(cr, x + hh, base);
        cairo_line_to(cr, x + hh * 0.3, base);
        cairo_close_path(cr);
        c.setColour(rgb255(170, 128, 70));
        cairo_fill(cr);
    }
}

// Snow-capped peaks.
void journeyMountains(Canvas& c, NameRandom& r) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 4; ++i) {
        const double x = 40 + i * 140 + r.range(-20, 20), base = 330;
        const double hh = r.range(120, 190);
        cairo_move_to(cr, x - hh * 0.7, base);
        cairo_line_to(cr, x, base - hh);
        cairo_line_to(cr, x + hh * 0.7, base);
        cairo_close_path(cr);
        c.setColour(rgb255(110, 120, 150));
        cairo_fill(cr);
        // The cap's corners lie exactly on the flanks: at 0.7 of the height, 0.3 of the half-width
        // is left, and 0.3 * 0.7 = 0.21. The two lower points make the snow line jagged.
        cairo_move_to(cr, x - hh * 0.21, base - hh * 0.7);
        cairo_line_to(cr, x, base - hh);
        cairo_line_to(cr, x + hh * 0.21, base - hh * 0.7);
        cairo_line_to(cr, x + hh * 0.07, base - hh * 0.64);
        cairo_line_to(cr, x - hh * 0.07, base - hh * 0.72);
        cairo_close_path(cr);
        c.setColour(rgb255(250, 252, 255));
        cairo_fill(cr);
    }
}

// A crescent: a full moon with the night sky's colour bitten out of it.
void journeyMoon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_arc(cr, 390, 100, 34, 0, 2 * kPi);
    c.setColour(rgb255(240, 240, 220));
    cairo_fill(cr);
    // The bite reaches 13 pixels past the moon's rim, so its colour must stay close to the night
    // sky passed to starfield, or the disc would show.
    cairo_arc(cr, 405, 92, 30, 0, 2 * kPi);
    c.setColour(rgb255(10, 12, 36));
    cairo_fill(cr);
}

// Three layers of rolling ground, each nearer one lower and darker.
void journeyHills(Canvas& c, NameRandom& r, int leg, double step) {
    cairo_t* cr = c.cr();
    for (int layer = 0; layer < 3; ++layer) {
        // The ground rises 10 pixels per level, and starts 50 lower on the shore and from the
        // desert onwards to leave room for the scenery behind. Leg 3, step 1/3, front layer 0: 280
        // - 10 + 50 = 320.
        const double base = 280 + layer * 70 - step * 30 + (leg == 0 || leg >= 3 ? 50 : 0);
        const double amp = leg == 2 || leg == 4 ? 60 : 20;
        cairo_move_to(cr, 0, 512);
        const double phase = r.range(0, 6.28);
        for (int x = 0; x <= 512; x += 8) {
            const double hump = std::sin(x / 512.0 * 2 * kPi * (layer + 1.5) + phase);
            // The absolute value turns the wave into humps that rise from the base and never dip
            // below it. Snow hills reach 60 * 1.6 = 96 pixels up.
            cairo_line_to(cr, x, base - amp * std::fabs(hump) * (leg == 4 ? 1.6 : 1.0));
        }
        cairo_line_to(cr, 512, 512);
        cairo_close_path(cr);
        c.setColour(darker(kJourneyGrounds[leg], 0.15 * layer + step * 0.1));
        cairo_fill(cr);
    }
}

void journeySun(Canvas& c, int level) {
    cairo_t* cr = c.cr();
    // Moves 5 pixels left per level: 400 to 390 along the shore, 355 to 345 in the desert.
    cairo_arc(cr, 400 - level * 5, 90, 36, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9);
    cairo_fill(cr);
}

void journeyForest(Canvas& c, NameRandom& r) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 18; ++i) {
        // y is the foot of the tree. From 330 down it lies on the ground, whose base is at 280 or
        // higher in this leg.
        const double x = r.range(0, 512), y = r.range(330, 480), h = r.range(60, 120);
        cairo_move_to(cr, x, y - h);
        cairo_line_to(cr, x + h * 0.3, y);
        cairo_line_to(cr, x - h * 0.3, y);
        cairo_close_path(cr);
        c.setColour(rgb255(20, 70 + r.below(30), 30));
        cairo_fill(cr);
    }
}

} // namespace

// The first matching name wins, so names in the table should be unique. An unknown style returns
// false and leaves both the canvas and the generator untouched.
bool paintBackground(Canvas& c, const std::string& style, NameRandom& r) {
    for (const Backdrop& backdrop : kBackdrops) {
        if (style == backdrop.m_name) {
            backdrop.m_paint(c, r);
            return true;
        }
    }
    return false;
}

// level must be 0 to 17, since leg indexes the six-entry colour tables unchecked. Level 10 gives
// leg 3, the desert, and step 1/3.
void paintJourneyScene(Canvas& c, int level, NameRandom& r) {
    const int leg = level / 3;
    const double step = (level % 3) / 3.0;
    // The sky comes first because both branches repaint the whole canvas.
    if (leg == 5) {
        starfield(c, r, rgb255(6, 8, 30), rgb255(60, 40, 110), 300);
    } else {
        sky(c, r, kJourneySkies[leg], lighter(kJourneySkies[leg], 0.5), 0.3);
    }
    if (leg == 0) {
        journeySea(c, r, step);
    }
    if (leg == 3) {
        journeyPyramids(c, r, step);
    }
    if (leg == 4) {
        journeyMountains(c, r);
    }
    if (leg == 5) {
        journeyMoon(c);
    }
    // Drawn after the sea, pyramids and mountains to cover their feet, and before the trees, which
    // stand on it.
    journeyHills(c, r, leg, step);
    if (leg == 0 || leg == 3) {
        journeySun(c, level);
    }
    if (leg == 1) {
        journeyForest(c, r);
    }
}
