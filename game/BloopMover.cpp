/*
 * Computes the piece's place on its path afresh from the elapsed time at each update, and takes
 * the mover off the services and the game once that time exceeds the duration.
 */
#include "game/BloopMover.h"

#include "game/Game.h"
#include "game/GameServices.h"

BloopMover::BloopMover(Game* game, OffboardBloopDesc* piece)
    : m_game(game), m_services(game->getServices()), m_piece(piece) {}

BloopMover::~BloopMover() = default;

void BloopMover::update(Application*, uint32_t ms) {
    // Leaving the update handlers and the game's list may drop the last references to the mover,
    // so this one keeps it valid until the function returns.
    const RefPtr<BloopMover> keepAlive(this);
    const uint32_t duration = m_piece->getDuration();
    const float t = duration == 0 ? 1.0f : static_cast<float>(ms) / static_cast<float>(duration);
    Path* path = m_piece->getPath();
    const Vector3 old = m_piece->getPosition();
    const Vector3 now = m_piece->getStart() + path->position(t);
    m_piece->setStep(now - old);
    m_piece->setPosition(now);
    m_piece->setScale(path->scale(t));
    m_piece->setRotation(path->rotation(t));
    if (isFinished(ms)) {
        m_services->removeUpdateHandler(this);
        if (m_game != nullptr) {
            m_game->forgetMover(this);
        }
    }
    m_services->requestRedraw();
}
