/*
 * Computes where things of the board should appear in the window and which colours they should
 * have there. CellProbe maps cells and view points to window pixels through the view's origin and
 * scale, and measures distances to the aim line. PackageImage decodes a picture into a surface it
 * owns and answers pixel queries on it. comparePicture joins the two sides, reading a ProbeFrame
 * only where the picture is flat enough for an exact expectation.
 */
#include "tests/support/CellProbe.h"

#include "assets/AssetManager.h"
#include "assets/ImageDecoding.h"
#include "assets/Theme.h"
#include "assets/ThemeAssetTable.h"
#include "assets/ThemeSlots.h"
#include "core/AssetIO.h"
#include "core/FileLoaderError.h"
#include "core/RefPtr.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/VecPath.h"
#include "gameview/BoardView.h"
#include "graphics/Image.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Half the aim line's width, in view units.
constexpr float kAimHalfWidth = 5.0f;

// Weighted average rounded to the nearest integer: top 200 over below 100 at alpha 0.25 gives 50 +
// 75 = 125.
int mixChannel(int top, int below, float alpha) {
    return static_cast<int>(
        std::lround(static_cast<float>(top) * alpha + static_cast<float>(below) * (1.0f - alpha)));
}

// Distance from a point to a segment, not to the endless line through it. t is the foot of the
// perpendicular as a fraction of the segment, clamped to 0..1 so that a point past an end is
// measured to that end. A segment of zero length keeps t at 0, which avoids the division and
// measures to its single point.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    if (lengthSquared > 0.0f) {
        t = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const float cx = ax + t * dx - px;
    const float cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

} // namespace

bool probeNear(const ProbeRgb& a, const ProbeRgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

ProbeRgb probeMix(const ProbeRgb& top, const ProbeRgb& below, float alpha) {
    return ProbeRgb{mixChannel(top.r, below.r, alpha), mixChannel(top.g, below.g, alpha),
                    mixChannel(top.b, below.b, alpha)};
}

ProbeRgb probeScale(const ProbeRgb& colour, float factor) {
    return probeMix(colour, ProbeRgb{0, 0, 0}, factor);
}

std::string probeText(const ProbeRgb& colour) {
    return std::to_string(colour.r) + " " + std::to_string(colour.g) + " " +
           std::to_string(colour.b);
}

ProbeRgb ProbeFrame::at(int x, int y) const {
    if (rgba == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
        return ProbeRgb{};
    }
    // Pixels are packed four bytes each with no padding between rows: at width 800, point (3, 2)
    // starts at byte (2 * 800 + 3) * 4 = 6412.
    const uint8_t* p =
        rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return ProbeRgb{p[0], p[1], p[2]};
}

CellProbe::CellProbe(const BoardView* view, Theme* theme, int patchX, int patchY)
    : m_view(view), m_patchX(patchX), m_patchY(patchY) {
    Image* edge = themeImage(theme, kImageFrameEdge);
    // The frame's edges reach over the board by their height less the margin.
    if (edge != nullptr) {
        // Without an edge picture the overlap stays 0, and patchPoint then rules out only points
        // beyond the board's sides.
        m_edgeOverlap = static_cast<float>(edge->getHeight()) - 3.0f;
    }
}

void CellProbe::windowPoint(float viewX, float viewY, int* x, int* y) const {
    const Vector3 origin = m_view->getOrigin();
    const float scale = m_view->getScale();
    *x = static_cast<int>(std::floor(origin.x + viewX * scale));
    *y = static_cast<int>(std::floor(origin.y + viewY * scale));
}

// Adds half a cell for a shifted row and moves rows down by the ceiling shift. With patch (20, 30)
// and no ceiling shift, column 2 of a shifted row 1 lies at view point (128 + 32 + 20, 64 + 30) =
// (180, 94); origin (100, 50) and scale 0.5 make that pixel (190, 97). x and y are written even
// when the result is false, and only the left and right edges are tested.
bool CellProbe::patchPoint(int row, int col, int* x, int* y) const {
    const Board* board = m_view->getBoard();
    const float shift = board->isRowShifted(row) ? 32.0f : 0.0f;
    const float viewX = static_cast<float>(col) * 64.0f + shift + static_cast<float>(m_patchX);
    const float viewY =
        static_cast<float>(row + board->getCeilingShift()) * 64.0f + static_cast<float>(m_patchY);
    windowPoint(viewX, viewY, x, y);
    const float left = m_view->getOrigin().x;
    const float right = left + m_view->getMetrics().boardWidth * m_view->getScale();
    const float px = static_cast<float>(*x);
    return px >= left + m_edgeOverlap && px <= right - m_edgeOverlap;
}

bool CellProbe::onAimLine(Game* game, int x, int y, float distance) const {
    const Vector3 start = game->getCannonPosition();
    // No distance limit is set, so the path is traced afresh from the cannon at the current aim;
    // the result holds for this moment only.
    const RefPtr<VecPath> path = game->traceAngle(start, game->getAim(), FLT_MAX, nullptr);
    const float scale = m_view->getScale();
    const Vector3 origin = m_view->getOrigin();
    // The line's width scales with the view, the extra distance does not: scale 2 and distance 3
    // give 5 * 2 + 3 = 13 window pixels.
    const float limit = kAimHalfWidth * scale + distance;
    Vector3 a = start;
    for (const VecPath::Segment& segment : path->getSegments()) {
        // Segments hold offsets, not end points, so each one starts where the previous one ended.
        const Vector3 b = a + segment.vector;
        // The half pixel moves the test from the pixel's corner to its centre.
        if (segmentDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                            origin.x + a.x * scale, origin.y + a.y * scale, origin.x + b.x * scale,
                            origin.y + b.y * scale) <= limit) {
            return true;
        }
        a = b;
    }
    return false;
}

// A file that cannot be opened or decoded leaves the surface null rather than throwing
// FileLoaderError; isLoaded tells, and the size and pixel queries then answer zero.
PackageImage::PackageImage(AssetManager* manager, const String& path) {
    AssetIO* stream = manager->openStream(path);
    if (stream == nullptr) {
        return;
    }
    // Takes over the stream's reference, so it is released on the decoding error path too.
    const RefPtr<AssetIO> held = RefPtr<AssetIO>::adopt(stream);
    try {
        m_surface = decodeTintedImage(held.get(), ImageTint{1.0f, 1.0f, 1.0f, 1.0f});
    } catch (const FileLoaderError&) {
        m_surface = nullptr;
    }
}

PackageImage::~PackageImage() {
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
}

String PackageImage::themeImagePath(int slot) {
    // A later row of a slot decides what it shows.
    const char* found = nullptr;
    // The row with kThemeSlotCount ends the table. The loop does not stop at a match, and a null
    // path in the last matching row gives an empty result.
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        if (row->m_slot == slot) {
            found = row->m_path;
        }
    }
    return found != nullptr ? String("Themes/default") + String(found) : String();
}

int PackageImage::width() const {
    return m_surface != nullptr ? m_surface->w : 0;
}

int PackageImage::height() const {
    return m_surface != nullptr ? m_surface->h : 0;
}

ProbeRgb PackageImage::at(int x, int y) const {
    if (m_surface == nullptr || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) {
        return ProbeRgb{};
    }
    // Rows are pitch bytes apart, which may be more than four times the width.
    const uint8_t* p =
        static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    // The decoder writes blue, green, red, alpha.
    return ProbeRgb{p[2], p[1], p[0]};
}

int PackageImage::alphaAt(int x, int y) const {
    if (m_surface == nullptr || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) {
        return 0;
    }
    return static_cast<const uint8_t*>(m_surface->pixels)[y * m_surface->pitch + x * 4 + 3];
}

ProbeRgb PackageImage::over(int x, int y, const ProbeRgb& below) const {
    return probeMix(at(x, y), below, static_cast<float>(alphaAt(x, y)) / 255.0f);
}

bool PackageImage::isFlat(int x, int y, bool translucent) const {
    const ProbeRgb centre = at(x, y);
    const int alpha = alphaAt(x, y);
    // A fully transparent centre is refused even when translucent is allowed, since its colour
    // would not show.
    if (alpha == 0 || (!translucent && alpha != 255)) {
        return false;
    }
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Pixels outside the picture have alpha 0, which never equals the centre's, so points
            // less than two pixels from a border are not flat.
            if (alphaAt(x + dx, y + dy) != alpha || !probeNear(at(x + dx, y + dy), centre, 0)) {
                return false;
            }
        }
    }
    return true;
}

// Only opaque flat spots are read, so what lies below the picture does not matter. A return of 0
// means nothing was compared, which an empty failure list alone does not reveal.
int comparePicture(const ProbeFrame& frame, const PackageImage& picture, int left, int top,
                   int maxX, std::vector<std::string>* failures, int maxY) {
    int read = 0;
    // The limit is exclusive and leaves room for the flatness check: a width of 64 with maxX 100
    // gives 62, so x runs 2, 10, ... 58.
    const int right = maxX < picture.width() - 2 ? maxX : picture.width() - 2;
    const int bottom = maxY >= 0 && maxY < picture.height() - 2 ? maxY : picture.height() - 2;
    for (int y = 2; y < bottom; y += 8) {
        for (int x = 2; x < right; x += 8) {
            if (!picture.isFlat(x, y)) {
                continue;
            }
            ++read;
            const ProbeRgb got = frame.at(left + x, top + y);
            if (!probeNear(got, picture.at(x, y))) {
                failures->push_back("picture pixel " + std::to_string(x) + "," + std::to_string(y) +
                                    " shows " + probeText(got) + ", want " +
                                    probeText(picture.at(x, y)));
            }
        }
    }
    return read;
}
