/*
 * Walks the stored rows cell by cell and places each piece by its anchor instead of by a matrix of
 * its own.
 */
#include "gameview/OnboardBloopLayer.h"

#include "game/Board.h"
#include "game/BoardRow.h"
#include "graphics/Graphics.h"

void OnboardBloopLayer::draw(Application*, Graphics* graphics, Board* board, const BoardMetrics*) {
    const int32_t shift = board->getCeilingShift();
    if (shift > 0) {
        graphics->translate(Vector3(0.0f, static_cast<float>(shift) * 64.0f, 0.0f));
    }
    const int32_t rows = board->getStoredRows();
    const int32_t columns = board->getColumns();
    for (int32_t r = 0; r < rows; ++r) {
        const float rowShift = board->isRowShifted(r) ? 32.0f : 0.0f;
        for (int32_t col = 0; col < columns; ++col) {
            const BoardCell* cell = board->cellAt(r, col);
            if (cell == nullptr) {
                continue;
            }
            const uint8_t kind = cell->desc.kind;
            // Kind 0 is refused even if the range would admit it.
            if (kind == 0 || cell->hidden != 0 || kind < m_lowestKind || kind > m_highestKind) {
                continue;
            }
            // The anchor is the picture point that lands on the origin, so negative values move
            // the piece right and down: column 2 of a shifted row 1 gives (-160, -64).
            const Vector3 anchor(-(static_cast<float>(col) * 64.0f + rowShift),
                                 -(static_cast<float>(r) * 64.0f), 0.0f);
            m_set->draw(graphics, anchor, static_cast<int8_t>(kind),
                        static_cast<int32_t>(cell->desc.frame), m_alpha);
        }
    }
}
