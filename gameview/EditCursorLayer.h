#pragma once
// Marks the cell under the pointer in the puzzle editor. (-1, -1), or any
// cell that is not one of the board's, marks nothing.

#include "game/CellCoord.h"
#include "gameview/BoardViewLayer.h"

class EditCursorLayer : public BoardViewLayer {
public:
    EditCursorLayer() : m_cursor{-1, -1} {}
    void setCursor(const CellCoord& cell) { m_cursor = cell; }
    void setCursor(int32_t row, int32_t col) { m_cursor = CellCoord{row, col}; }
    CellCoord getCursor() const { return m_cursor; }
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    CellCoord m_cursor;
};
