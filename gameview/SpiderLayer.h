#pragma once
// The board-view layer of the Spider mode: the spider turned away from its
// web, the web shooting out towards the aimed cell, the piece travelling
// towards the spider's cell during a swap, and in the lower left corner the
// colour the spider carries, hanging in a corner web. It draws in board
// units, moved down with the ceiling press. The spider is not owned (the
// Spider rules own it); the piece set is held. The web sprite is made from
// kImageWeb at the first draw. A spider beside a side wall whose turned
// picture would stand out through it is drawn that much further in; its web
// still starts at its cell's middle, under the spider's body.
//
// Web directions are those of the spider (0 right, 1 lower left, 2 lower
// right, 3 left, 4 upper right, 5 upper left). The web runs along the
// rotated +y, and a positive rotation turns +x towards +y (y down), so each
// direction gets the rotation that points +y at its cell.

#include "assets/BloopSet.h"
#include "core/RefPtr.h"
#include "gameview/BoardViewLayer.h"
#include "graphics/Sprite.h"

#include <cstdint>

class Spider;

class SpiderLayer : public BoardViewLayer {
public:
    SpiderLayer(Spider* spider, BloopSet* pieces);

    // The rotation, in radians, that points the web of a direction at its cell.
    static float webRotation(int32_t direction);
    // x (board units) moved in from a side wall until a piece's picture
    // turned by turn radians about it stands wholly between the walls.
    static float insideWalls(const Board* board, float x, float turn);

    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    Spider* m_spider;
    RefPtr<BloopSet> m_pieces;
    RefPtr<Sprite> m_web;
};
