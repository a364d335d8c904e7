/*
 * Translates pointer positions into board cells and applies button releases to the document.
 * mouseMove stores the position, and mouseUp relies on it because a release brings no coordinates.
 * Both get their cell through boardPoint and cellAt, with (-1, -1) meaning no cell.
 */
#include "editor/PuzzleEditMouseHandler.h"

#include "app/Application.h"
#include "editor/PuzzleEditView.h"
#include "editor/PuzzleSetDocument.h"
#include "game/Board.h"
#include "gameview/BoardView.h"
#include "gameview/EditCursorLayer.h"

namespace {

// Compared for equality with the whole mask, so a release with both bits set neither paints nor
// erases.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
// Far beyond any board, and inside an int once scaled.
constexpr float kFarAway = 1.0e6f;

int toBoardUnits(int position, float origin, float scale) {
    // Position 400 with origin 100 and scale 0.5 gives 600 units, in column 9 at 64 per cell. The
    // limits matter for tiny scales, since converting a float beyond int's range is undefined.
    float units = (static_cast<float>(position) - origin) / scale;
    if (units > kFarAway) {
        units = kFarAway;
    } else if (units < -kFarAway) {
        units = -kFarAway;
    }
    return static_cast<int>(units);
}

} // namespace

PuzzleEditMouseHandler::PuzzleEditMouseHandler(PuzzleSetDocument* document, PuzzleEditView* view,
                                               BoardView* boardView, EditCursorLayer* cursor)
    : m_document(document), m_view(view), m_boardView(boardView), m_cursor(cursor) {}

bool PuzzleEditMouseHandler::boardPoint(int& bx, int& by) const {
    const float scale = m_boardView->getScale();
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (m_document->getBoard() == nullptr || !(scale > 0.0f)) {
        return false;
    }
    const Vector3 origin = m_boardView->getOrigin();
    bx = toBoardUnits(m_x, origin.x, scale);
    by = toBoardUnits(m_y, origin.y, scale);
    return true;
}

bool PuzzleEditMouseHandler::mouseMove(Application* app, int x, int y, int, int) {
    m_x = x;
    m_y = y;
    int bx = 0;
    int by = 0;
    m_cursor->setCursor(boardPoint(bx, by) ? m_document->cellAt(bx, by) : CellCoord(-1, -1));
    app->requestRedraw();
    return false;
}

bool PuzzleEditMouseHandler::mouseUp(Application* app, int buttonMask, int) {
    int bx = 0;
    int by = 0;
    const CellCoord cell = boardPoint(bx, by) ? m_document->cellAt(bx, by) : CellCoord(-1, -1);
    if (cell != CellCoord(-1, -1)) {
        if (buttonMask == kRightButton) {
            m_document->eraseCell(cell);
        } else if (buttonMask == kLeftButton) {
            m_document->setCell(cell, m_document->getPaletteKind());
        }
        app->requestRedraw();
        return false;
    }
    // Reached only off the board, so one release cannot both edit a cell and pick a kind; kind 0
    // means no palette entry was hit.
    const uint8_t kind = m_view->paletteKindAt(m_x, m_y);
    if (kind != 0) {
        m_document->setPaletteKind(kind);
        app->requestRedraw();
    }
    return false;
}
