#pragma once
// One drawing layer of a board view. It draws in board units with the origin
// at the top-left corner of row 0, between a push and a pop of the renderer's
// matrix, so any transform it applies stays its own.

#include "core/RefCounter.h"

class Application;
class Board;
class Graphics;
struct BoardMetrics;

class BoardViewLayer : public RefCounter {
public:
    ~BoardViewLayer() override = default;
    virtual void draw(Application* app, Graphics* graphics, Board* board,
                      const BoardMetrics* metrics) = 0;
};
