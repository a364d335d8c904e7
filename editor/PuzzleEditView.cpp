/*
 * Draws the editor's background and the piece palette, and finds which palette entry lies under a
 * point. draw() moves the origin to the palette's corner and leaves the rest to drawPalette(),
 * which reads the chosen entry from the document on each call, so a new choice shows at the next
 * draw. paletteKindAt() works the same cell layout backwards, so the two must change together.
 */
#include "editor/PuzzleEditView.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "editor/PuzzleSetDocument.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"

namespace {

constexpr int kSheetColumns = 8;
constexpr int kPaletteKinds = 8;
constexpr float kFrameMargin = 3.0f;

} // namespace

PuzzleEditView::PuzzleEditView(Application* app, PuzzleSetDocument* document)
    : m_document(document) {
    Image* corner = themeImage(app->getTheme(), kImageFrameCorner);
    Image* edge = themeImage(app->getTheme(), kImageFrameEdge);
    // The frame needs both images; if either is missing, m_framed stays false and the palette is
    // drawn without a border.
    if (corner != nullptr && edge != nullptr) {
        m_frame.set(corner, edge, nullptr, nullptr);
        m_framed = true;
    }
}

bool PuzzleEditView::draw(Application* app, Graphics* graphics) {
    if (Image* background = themeImage(app->getTheme(), kImageBoardBackdrop)) {
        graphics->drawImageScaled(background, Vector3(0, 0, 0),
                                  Vector3(static_cast<float>(graphics->getLogicalWidth()),
                                          static_cast<float>(graphics->getLogicalHeight()), 0),
                                  0, kWhite);
    }
    graphics->translate(Vector3(static_cast<float>(kPaletteX), static_cast<float>(kPaletteY), 0));
    drawPalette(app, graphics);
    return false;
}

void PuzzleEditView::drawPalette(Application* app, Graphics* graphics) {
    graphics->fillRect(
        kBlack, Vector3(0, 0, 0),
        Vector3(static_cast<float>(kPaletteWidth), static_cast<float>(kPaletteHeight), 0));
    const uint8_t chosen = m_document->getPaletteKind();
    Image* marker = themeImage(app->getTheme(), kImageMarker);
    const auto mark = [graphics, marker](const Vector3& anchor) {
        if (marker != nullptr) {
            graphics->drawImage(marker, anchor, 0, kWhite);
        }
    };
    if (Image* sheet = themeImage(app->getTheme(), kImagePieceSheet)) {
        // Square cells: as many rows as the sheet's height holds.
        const float rows = static_cast<float>(sheet->getHeight()) /
                           static_cast<float>(sheet->getWidth()) *
                           static_cast<float>(kSheetColumns);
        // Texture coordinates run from 0 to 1. A sheet of 512 by 128 pixels gives 128 / 512 * 8 =
        // 2 rows, so a cell is 0.125 wide and 0.5 high; the kinds all come from the top row.
        const float cellWidth = 1.0f / static_cast<float>(kSheetColumns);
        const float cellHeight = rows > 0.0f ? 1.0f / rows : 1.0f;
        for (int kind = 1; kind <= kPaletteKinds; ++kind) {
            const float left = static_cast<float>(kind - 1) * cellWidth;
            // Drawing subtracts the anchor, so negative values shift the piece right and down.
            // Kind 4 gives (-64, -64 * (3 / 2)) = (-64, -64): second column, second row.
            const Vector3 anchor(-static_cast<float>(kind % 2 == 1 ? 0 : kCellSize),
                                 -static_cast<float>(kCellSize * ((kind - 1) / 2)), 0);
            graphics->drawImagePart(sheet, anchor, Rect(left, 0.0f, left + cellWidth, cellHeight),
                                    0, kWhite);
            if (kind == chosen) {
                mark(anchor);
            }
        }
    }
    const Vector3 eraser(-static_cast<float>(kEraserX), -static_cast<float>(kEraserY), 0);
    if (Image* image = themeImage(app->getTheme(), kImageEraser)) {
        graphics->drawImage(image, eraser, 0, kWhite);
    }
    if (chosen == PuzzleSetDocument::kEraser) {
        mark(eraser);
    }
    if (m_framed) {
        // Kept last because it moves the origin again. The frame reaches 3 units past each side:
        // 128 + 6 = 134 wide, 320 + 6 = 326 high.
        graphics->translate(Vector3(-kFrameMargin, -kFrameMargin, 0));
        m_frame.draw(graphics, Rect(0, 0, static_cast<float>(kPaletteWidth) + 2 * kFrameMargin,
                                    static_cast<float>(kPaletteHeight) + 2 * kFrameMargin));
    }
}

uint8_t PuzzleEditView::paletteKindAt(int x, int y) const {
    const int dx = static_cast<int>(static_cast<float>(x) - static_cast<float>(kPaletteX));
    const int dy = static_cast<int>(static_cast<float>(y) - static_cast<float>(kPaletteY));
    if (dx < 0 || dy < 0 || dx >= kPaletteWidth || dy > kPaletteHeight) {
        return 0;
    }
    if (dy >= kEraserY) {
        return PuzzleSetDocument::kEraser;
    }
    // Integer division picks row and column. Point (730, 170) has offsets (70, 70), so 2 * 1 + 1 +
    // 1 = kind 4.
    return static_cast<uint8_t>(2 * (dy / kCellSize) + dx / kCellSize + 1);
}
