/*
 * Adds one step to the remover: when the animation is over and the game has not ended, the shot is
 * resolved.
 */
#include "game/CollisionFinalizer.h"

#include "game/Game.h"

CollisionFinalizer::CollisionFinalizer(Game* game, OffboardBloopDesc* piece)
    : BloopRemover(game, piece) {}

void CollisionFinalizer::update(Application* app, uint32_t ms) {
    // The base update may drop the last reference to this object, and members are still read after
    // it.
    const RefPtr<CollisionFinalizer> keepAlive(this);
    BloopRemover::update(app, ms);
    if (isFinished(ms) && m_game != nullptr && !m_game->isEnded()) {
        m_game->resolveShot();
    }
}
