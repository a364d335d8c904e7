#pragma once
// The bottom layer of the puzzle editor: the editor's background over the
// whole logical screen and the piece palette, a framed 128 x 320 panel at
// (660, 100) with the eight kinds in two columns of 64 x 64 cells (kind 1 at
// the top left, the skull, kind 8, at the bottom right) and the eraser below
// them. The entry the left button paints with carries the marker. Logical
// units. The board itself is the board view's, drawn above this.
//
// Neither the application nor the document is owned; the theme's images
// (group 6) must be loaded while the view draws.

#include <cstdint>

#include "app/DrawHandler.h"
#include "ui/NineSliceFrame.h"

class Application;
class PuzzleSetDocument;

class PuzzleEditView : public DrawHandler {
public:
    static constexpr int kPaletteX = 660;
    static constexpr int kPaletteY = 100;
    static constexpr int kPaletteWidth = 128;
    static constexpr int kPaletteHeight = 320;
    static constexpr int kCellSize = 64;
    static constexpr int kEraserX = 32;
    static constexpr int kEraserY = 256;

    PuzzleEditView(Application* app, PuzzleSetDocument* document);
    ~PuzzleEditView() override = default;

    bool draw(Application* app, Graphics* graphics) override;
    // The palette, relative to the current origin.
    void drawPalette(Application* app, Graphics* graphics);
    // The entry under logical point (x, y): 1 to 8 for a piece, 13 for the
    // eraser (the whole strip below the pieces), 0 outside the palette.
    uint8_t paletteKindAt(int x, int y) const;

private:
    PuzzleSetDocument* m_document;
    NineSliceFrame m_frame;
    bool m_framed = false;
};
