#pragma once
// The puzzle record of a board as it stands: the board's visible rows and
// columns and the kind in each of their cells, row by row, with the given
// name, danger limit and shot allowance. The two hidden overflow rows are
// not part of a puzzle. The editor stores the board it edits this way.

#include "core/String.h"
#include "game/Puzzle.h"

#include <cstdint>

class Board;

Puzzle puzzleFromBoard(const String& name, const Board& board, int32_t dangerIncrements,
                       int32_t shotAllowance);
