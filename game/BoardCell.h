#pragma once
// One cell of a board row. Its address never changes while the board lives,
// so groups point straight at it. Position fields are board units (64 per
// cell, y down, row 0 at the ceiling) and stay as they were when the piece
// leaves; insertTopRow advances them with the rows.

#include "game/BloopDesc.h"

#include <cstdint>

class BloopGroup;

struct BoardCell {
    BloopDesc desc;
    // The group holding the cell; null while the cell is free.
    BloopGroup* group = nullptr;
    int32_t row = -1;
    int32_t col = -1;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Clock ticks of the last placement or removal.
    uint32_t time = 0xFFFFFFFFu;
    // The piece is not drawn (a carried piece); placement and removal clear it.
    uint8_t hidden = 0;

    bool isOccupied() const { return desc.kind != BloopDesc::kEmpty; }
};
