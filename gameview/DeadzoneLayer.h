#pragma once
// The floor under the field where the cannon and its crew stand: red blocks
// over the dead zone and a silver bar two rows below the field, spanning the
// board's width.

#include "gameview/BoardViewLayer.h"

class DeadzoneLayer : public BoardViewLayer {
public:
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;
};
