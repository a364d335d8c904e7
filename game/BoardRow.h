#pragma once
// One row of board cells. The row owns its cells; a shifted row is drawn half
// a cell (32 units) to the right of an unshifted one.

#include "game/BoardCell.h"

#include <cstdint>
#include <vector>

class BoardRow {
public:
    BoardRow(int32_t cells, bool shifted);
    BoardRow(const BoardRow&) = delete;
    BoardRow& operator=(const BoardRow&) = delete;

    // An index outside 0..size()-1 is a fatal precondition failure.
    BoardCell* cellAt(int32_t index);
    const BoardCell* cellAt(int32_t index) const;

    bool isShifted() const { return m_shifted != 0; }
    void setShifted(bool shifted) { m_shifted = shifted ? 1 : 0; }
    int32_t size() const { return m_count; }
    // No cell holds a piece.
    bool isEmpty() const;

private:
    std::vector<BoardCell> m_cells;
    int32_t m_count;
    uint8_t m_shifted;
};
