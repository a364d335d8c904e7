#pragma once
// The topmost layer: the game's live bursts (puffs, rocks, fireworks), moved
// down with the ceiling press. Drops finished bursts from the effects' list
// at every drawing. The effects are not owned.

#include "gameview/BoardViewLayer.h"

class ParticleEffects;

class ParticleLayer : public BoardViewLayer {
public:
    explicit ParticleLayer(ParticleEffects* effects) : m_effects(effects) {}
    void setEffects(ParticleEffects* effects) { m_effects = effects; }
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    ParticleEffects* m_effects;
};
