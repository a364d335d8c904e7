#pragma once
// One of the five flights of a Rowbuilder. When it lands it fills the five
// cells around the landing column of the landing row with the row's piece
// (replacing what is there, spider cells excepted), then resolves the shot.
// All flights fill the same cells; the later ones only renew time stamps.

#include "game/BloopDesc.h"
#include "game/CollisionFinalizer.h"

#include <cstdint>

class RowbuilderFinalizer : public CollisionFinalizer {
public:
    RowbuilderFinalizer(Game* game, OffboardBloopDesc* piece, int32_t row, int32_t col,
                        const BloopDesc& rowPiece);

    void update(Application* app, uint32_t ms) override;

private:
    int32_t m_row;
    int32_t m_col;
    BloopDesc m_rowPiece;
};
