/*
 * Draws the features of a piece face with cairo, in the units of the piece's cell multiplied by a
 * scale. drawFace sets the line cap and width on the context, wraps it in a FacePen and then picks
 * strokes by face number. The FacePen methods share that context: the curve, zigzag and cross
 * strokes use whatever width is current, so a method that changes the width has to put it back.
 * Colours are set just before each fill or stroke, and the context's cap, width and source stay
 * changed after drawFace returns.
 */
#include "tools/assetgen/PieceFaces.h"

#include "tools/assetgen/ArtPi.h"

#include <algorithm>

namespace {

// The strokes of one face, in cell units scaled by m_s.
struct FacePen {
    cairo_t* m_cr;
    double m_s;
    bool m_pixel;
    // In cell units, before scaling; eyeOpen uses it to restore the context's width.
    double m_lineWidth;

    // Centre row of the eyes; drawFace places lids and brows relative to it.
    static constexpr double kEyeY = 25;

    // An open eye at x, size times its usual height, its pupil moved by
    // (px, py).
    void eyeOpen(double x, double size, double px, double py) const {
        cairo_t* cr = m_cr;
        const double s = m_s;
        const double ey = kEyeY;
        cairo_new_path(cr);
        if (m_pixel) {
            // The square eye ignores size. Its white is 8 wide and the pupil fills the left half,
            // or the right half when px is positive: at x 23 the white spans 19 to 27, and px 0.5
            // puts the pupil at 23 to 27.
            cairo_rectangle(cr, (x - 4) * s, (ey - 6) * s, 8 * s, 10 * s);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            cairo_rectangle(cr, (x - 4 + 4 * (px > 0)) * s, (ey - 2 + 0 * py) * s, 4 * s, 4 * s);
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
            cairo_fill(cr);
            return;
        }
        // Points are transformed as they join the path, so the oval survives the restore while the
        // outline is stroked without the squeeze. Stroking under the scale would give a line of
        // uneven thickness.
        cairo_save(cr);
        cairo_translate(cr, x * s, ey * s);
        cairo_scale(cr, 0.8 * size, size);
        cairo_arc(cr, 0, 0, 6.5 * s, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The path is kept because the stroke below outlines the same oval.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        cairo_set_line_width(cr, 1.2 * s);
        cairo_stroke(cr);
        // The pupil shrinks with small eyes but does not grow with large ones: size 0.9 gives
        // radius 2.88, size 1.25 still 3.2.
        cairo_arc(cr, (x + px) * s, (ey + py) * s, 3.2 * s * std::min(size, 1.0), 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.06, 0.06, 0.1);
        cairo_fill(cr);
        cairo_arc(cr, (x + px - 1.2) * s, (ey + py - 1.3) * s, 1.1 * s, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // The outline used a thinner line, and arcLine would inherit it for the mouth or a winking
        // lid.
        cairo_set_line_width(cr, m_lineWidth * s);
    }

    // A curve w wide centred on (x, y), its middle bent down by bend.
    void arcLine(double x, double y, double w, double bend) const {
        cairo_t* cr = m_cr;
        const double s = m_s;
        cairo_new_path(cr);
        cairo_move_to(cr, (x - w / 2) * s, y * s);
        // Both control points sit at y + bend, so the middle of the curve reaches only three
        // quarters of it: bend 4 at y 37 bottoms out at 40. A negative bend arches upwards.
        cairo_curve_to(cr, (x - w / 4) * s, (y + bend) * s, (x + w / 4) * s, (y + bend) * s,
                       (x + w / 2) * s, y * s);
        cairo_set_source_rgb(cr, 0.08, 0.06, 0.1);
        cairo_stroke(cr);
    }

    // A round open mouth of radius r.
    void mouthO(double r) const {
        cairo_t* cr = m_cr;
        const double s = m_s;
        cairo_new_path(cr);
        cairo_arc(cr, 32 * s, 39 * s, r * s, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.2, 0.02, 0.06);
        cairo_fill(cr);
    }

    void laughingMouth() const {
        cairo_t* cr = m_cr;
        const double s = m_s;
        cairo_new_path(cr);
        cairo_move_to(cr, 24 * s, 35 * s);
        // The top edge is straight at 35 and the curve hangs down to 44, three quarters of the way
        // to its control points.
        cairo_curve_to(cr, 26 * s, 47 * s, 38 * s, 47 * s, 40 * s, 35 * s);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.25, 0.02, 0.06);
        cairo_fill(cr);
    }

    void wobblyMouth() const {
        cairo_t* cr = m_cr;
        const double s = m_s;
        cairo_new_path(cr);
        cairo_move_to(cr, 26 * s, 39 * s);
        // Steps 3 to the right each time and alternates between 37 and 39, ending at (38, 39).
        for (int i = 1; i <= 4; ++i) {
            cairo_line_to(cr, (26 + 3 * i) * s, (39 + (i % 2 ? -2 : 0)) * s);
        }
        cairo_set_source_rgb(cr, 0.08, 0.06, 0.1);
        cairo_stroke(cr);
    }

    // A cross for each eye.
    void crossedEyes(const double (&ex)[2]) const {
        cairo_t* cr = m_cr;
        const double s = m_s;
        const double ey = kEyeY;
        for (const double x : ex) {
            cairo_new_path(cr);
            // The two moves keep both diagonals in one path, so one stroke draws the cross.
            cairo_move_to(cr, (x - 4) * s, (ey - 4) * s);
            cairo_line_to(cr, (x + 4) * s, (ey + 4) * s);
            cairo_move_to(cr, (x + 4) * s, (ey - 4) * s);
            cairo_line_to(cr, (x - 4) * s, (ey + 4) * s);
            cairo_set_source_rgb(cr, 0.08, 0.06, 0.1);
            cairo_stroke(cr);
        }
    }
};

} // namespace

// Any face number without a case of its own, negative ones included, is drawn as the last face.
void drawFace(cairo_t* cr, int face, double s, bool pixel) {
    const double ex[2] = {23, 41};
    const double ey = FacePen::kEyeY;
    const double lw = pixel ? 4 : 2.6;
    cairo_set_line_cap(cr, pixel ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, lw * s);
    const FacePen pen = {cr, s, pixel, lw};
    switch (face) {
    case 0:
        pen.eyeOpen(ex[0], 1, 0.5, 0.8);
        pen.eyeOpen(ex[1], 1, 0.5, 0.8);
        pen.arcLine(32, 37, 12, 4);
        break;
    case 1:
        pen.arcLine(ex[0], ey, 10, 3);
        pen.arcLine(ex[1], ey, 10, 3);
        pen.arcLine(32, 37, 12, 4);
        break;
    case 2:
        pen.eyeOpen(ex[0], 1.2, -1.5, 0);
        pen.eyeOpen(ex[1], 1.2, -1.5, 0);
        pen.mouthO(3.5);
        break;
    case 3:
        pen.eyeOpen(ex[0], 1.25, 1.5, -0.5);
        pen.eyeOpen(ex[1], 1.25, 1.5, -0.5);
        pen.mouthO(4.5);
        break;
    case 4: // happy
        // The negative bend turns the lid into an arch: its ends are at 27 and its top at 23.25.
        pen.arcLine(ex[0], ey + 2, 10, -5);
        pen.arcLine(ex[1], ey + 2, 10, -5);
        pen.arcLine(32, 36, 16, 7);
        break;
    case 5: // sad
        pen.eyeOpen(ex[0], 0.9, 0, 2);
        pen.eyeOpen(ex[1], 0.9, 0, 2);
        pen.arcLine(32, 41, 12, -4);
        break;
    case 6: // wink
        pen.eyeOpen(ex[0], 1, 0.5, 0.8);
        pen.arcLine(ex[1], ey + 1, 10, -4);
        pen.arcLine(32, 36, 14, 6);
        break;
    case 7: // laughing
        pen.arcLine(ex[0], ey + 2, 10, -5);
        pen.arcLine(ex[1], ey + 2, 10, -5);
        pen.laughingMouth();
        break;
    case 8: // sleepy
        pen.arcLine(ex[0], ey + 1, 10, 1.5);
        pen.arcLine(ex[1], ey + 1, 10, 1.5);
        pen.mouthO(2.2);
        break;
    case 9: // worried
        // Opposite px values turn both pupils towards the nose.
        pen.eyeOpen(ex[0], 1.05, 1, -1);
        pen.eyeOpen(ex[1], 1.05, -1, -1);
        // With no bend these are straight brows, 9 above the eye centres.
        pen.arcLine(ex[0], ey - 9, 9, 0);
        pen.arcLine(ex[1], ey - 9, 9, 0);
        pen.wobblyMouth();
        break;
    default: // dizzy
        pen.crossedEyes(ex);
        pen.arcLine(32, 39, 12, -2.5);
        break;
    }
}
