/*
 * Holds the cells of one board row in a single block and hands out pointers into it after checking
 * the index.
 */
#include "game/BoardRow.h"

#include "core/Precondition.h"

#include <cstddef>

// A negative count gives an empty row. The block must keep its size afterwards, since growing it
// could move cells that groups point at.
BoardRow::BoardRow(int32_t cells, bool shifted)
    : m_cells(static_cast<size_t>(cells > 0 ? cells : 0)), m_count(cells > 0 ? cells : 0),
      m_shifted(shifted ? 1 : 0) {}

BoardCell* BoardRow::cellAt(int32_t index) {
    bloopRequire(index >= 0 && index < m_count, "cell index past the end of a row");
    return &m_cells[static_cast<size_t>(index)];
}

const BoardCell* BoardRow::cellAt(int32_t index) const {
    bloopRequire(index >= 0 && index < m_count, "cell index past the end of a row");
    return &m_cells[static_cast<size_t>(index)];
}

bool BoardRow::isEmpty() const {
    for (const BoardCell& cell : m_cells) {
        if (cell.isOccupied()) {
            return false;
        }
    }
    return true;
}
