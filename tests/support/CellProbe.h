#pragma once
// Probes for screenshots of the board: where a cell's body patch lands in
// the window, what the aim line covers, the colour sums the blender makes,
// and the pixels of a package picture decoded on the side, to compare what
// the window drew with. The probe point and colours come from the art's
// generated probe header, which only the screenshot tests can include, so
// they are handed in.

#include "core/String.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class AssetManager;
class BoardView;
class Game;
class Theme;

struct ProbeRgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Every channel within tolerance.
bool probeNear(const ProbeRgb& a, const ProbeRgb& b, int tolerance = 3);
// top over below at alpha.
ProbeRgb probeMix(const ProbeRgb& top, const ProbeRgb& below, float alpha);
// Every channel times factor, as a black veil of alpha 1 - factor leaves it.
ProbeRgb probeScale(const ProbeRgb& colour, float factor);
std::string probeText(const ProbeRgb& colour);

// A frame read back from the window, rows top down, RGBA.
struct ProbeFrame {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    // Black for a point outside the frame.
    ProbeRgb at(int x, int y) const;
};

class CellProbe {
public:
    // patchX, patchY: the patch's point inside a 64-unit cell. The theme
    // gives the frame edge (kImageFrameEdge), which reaches over the board.
    CellProbe(const BoardView* view, Theme* theme, int patchX, int patchY);

    // The window pixel of the patch of the cell at row, col of the view's
    // board; false when the frame's edge covers it.
    bool patchPoint(int row, int col, int* x, int* y) const;
    // Window pixel of a point in view units.
    void windowPoint(float viewX, float viewY, int* x, int* y) const;
    // The pixel lies on the aim line the game shows now (its width and
    // distance more window pixels around it).
    bool onAimLine(Game* game, int x, int y, float distance) const;

private:
    const BoardView* m_view;
    int m_patchX;
    int m_patchY;
    float m_edgeOverlap = 0.0f;
};

// A picture of the package decoded again, rows top down.
class PackageImage {
public:
    PackageImage(AssetManager* manager, const String& path);
    ~PackageImage();
    PackageImage(const PackageImage&) = delete;
    PackageImage& operator=(const PackageImage&) = delete;

    // The file a theme picture slot shows ("Themes/default/..."); empty for a
    // slot without a picture.
    static String themeImagePath(int slot);

    bool isLoaded() const { return m_surface != nullptr; }
    int width() const;
    int height() const;
    ProbeRgb at(int x, int y) const;
    int alphaAt(int x, int y) const;
    // The pixel blended over a colour, as the window draws the picture.
    ProbeRgb over(int x, int y, const ProbeRgb& below) const;
    // One colour and alpha over the 5 x 5 pixels around (x, y), so a drawing
    // at another size or offset still shows exactly that colour there; and
    // opaque, unless translucent is allowed.
    bool isFlat(int x, int y, bool translucent = false) const;

private:
    SDL_Surface* m_surface = nullptr;
};

// The picture as drawn 1:1 with its top-left at window (left, top), read on a
// grid at its flat spots left of maxX and above maxY (picture pixels; -1: the
// whole height). Returns the number of
// spots read; each mismatch adds a line to failures.
int comparePicture(const ProbeFrame& frame, const PackageImage& picture, int left, int top,
                   int maxX, std::vector<std::string>* failures, int maxY = -1);
