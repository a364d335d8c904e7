/*
 * Draws the particle systems under one shared matrix, 64 units down for each step of ceiling
 * shift.
 */
#include "gameview/ParticleLayer.h"

#include "game/Board.h"
#include "gameview/effects/ParticleEffects.h"
#include "gameview/effects/ParticleSystem.h"
#include "graphics/Graphics.h"

void ParticleLayer::draw(Application* app, Graphics* graphics, Board* board, const BoardMetrics*) {
    if (m_effects == nullptr) {
        return;
    }
    graphics->pushMatrix();
    graphics->translate(Vector3(0.0f, static_cast<float>(board->getCeilingShift()) * 64.0f, 0.0f));
    // Purged before the loop, so the list does not change under it.
    m_effects->purge();
    for (const RefPtr<ParticleSystem>& system : m_effects->getSystems()) {
        system->draw(app, graphics);
    }
    graphics->popMatrix();
}
