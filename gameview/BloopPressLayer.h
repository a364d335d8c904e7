#pragma once
// The press plate that comes down with the ceiling, on two screws from the
// board's top. Draws nothing while the ceiling is not pressed.

#include "gameview/BoardViewLayer.h"

class BloopPressLayer : public BoardViewLayer {
public:
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;
};
