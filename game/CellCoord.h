#pragma once
// A board cell named by its row (0 at the ceiling) and column.

#include <cstdint>

struct CellCoord {
    int32_t row = 0;
    int32_t col = 0;

    CellCoord() = default;
    CellCoord(int32_t rowValue, int32_t colValue) : row(rowValue), col(colValue) {}

    bool operator==(const CellCoord& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CellCoord& other) const { return !(*this == other); }
};
