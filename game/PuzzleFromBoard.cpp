/*
 * Copies the kinds of a board's visible cells into a new Puzzle, whose constructor checks the
 * count.
 */
#include "game/PuzzleFromBoard.h"

#include "game/Board.h"

#include <utility>
#include <vector>

Puzzle puzzleFromBoard(const String& name, const Board& board, int32_t dangerIncrements,
                       int32_t shotAllowance) {
    const int32_t rows = board.getRows();
    const int32_t columns = board.getColumns();
    std::vector<uint8_t> cells;
    cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            // Row by row pushing puts each kind at row * columns + column, where Puzzle::getCell
            // looks for it.
            cells.push_back(board.cellAt(row, column)->desc.kind);
        }
    }
    return Puzzle(name, rows, columns, std::move(cells), dangerIncrements, shotAllowance);
}
