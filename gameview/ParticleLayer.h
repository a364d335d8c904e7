#pragma once
// The topmost layer: the game's live bursts (puffs, rocks, fireworks), moved
// down with the ceiling press. Drops finished bursts from the game's list at
// every drawing. The game is not owned.

#include "gameview/BoardViewLayer.h"

class Game;

class ParticleLayer : public BoardViewLayer {
public:
    explicit ParticleLayer(Game* game) : m_game(game) {}
    void setGame(Game* game) { m_game = game; }
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    Game* m_game;
};
