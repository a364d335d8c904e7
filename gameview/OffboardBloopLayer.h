#pragma once
// The pieces off the board: in flight, being carried away, falling, the magic
// animations. Each is drawn centred on its position with its own scale and
// rotation; board-relative ones follow the ceiling press. The game is not
// owned; the piece set is held.

#include "assets/BloopSet.h"
#include "core/RefPtr.h"
#include "gameview/BoardViewLayer.h"

class Game;

class OffboardBloopLayer : public BoardViewLayer {
public:
    OffboardBloopLayer(Game* game, BloopSet* set) : m_game(game), m_set(set) {}
    void setGame(Game* game) { m_game = game; }
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    Game* m_game;
    RefPtr<BloopSet> m_set;
};
