#include "gameview/ParticleLayer.h"

#include "game/Board.h"
#include "game/Game.h"
#include "gameview/effects/ParticleSystem.h"
#include "graphics/Graphics.h"

void ParticleLayer::draw(Application* app, Graphics* graphics, Board* board, const BoardMetrics*) {
    if (m_game == nullptr) {
        return;
    }
    graphics->pushMatrix();
    graphics->translate(Vector3(0.0f, static_cast<float>(board->getCeilingShift()) * 64.0f, 0.0f));
    m_game->purgeParticleSystems();
    for (const RefPtr<ParticleSystem>& system : m_game->getParticleSystems()) {
        system->draw(app, graphics);
    }
    graphics->popMatrix();
}
