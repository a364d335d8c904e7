/*
 * Holds a bubble's position and switches the two update handlers that animate it. The mover and
 * the starter are reference counted and point back at the bubble, so the destructor makes them
 * forget it before taking them off the update list.
 */
#include "game/BubbleActor.h"

#include "game/BloopBubbleMover.h"
#include "game/BloopBubbleStarter.h"
#include "game/CharacterTiming.h"
#include "game/Game.h"
#include "game/GameServices.h"

BubbleActor::BubbleActor(Game* game)
    : m_game(game), m_depth(CharacterTiming::bubbleDepth(game->getSize())) {
    // Starts below the loader: for a board 600 high the depth is 2 * (600 - 504 + 50) = 292.
    m_position = Vector3(0.0f, static_cast<float>(m_depth), 0.0f);
    m_mover = RefPtr<BloopBubbleMover>::adopt(new BloopBubbleMover(this, game));
    m_starter = RefPtr<BloopBubbleStarter>::adopt(new BloopBubbleStarter(this, game));
}

BubbleActor::~BubbleActor() {
    m_mover->forgetBubble();
    m_starter->forgetBubble();
    if (m_mover->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_mover.get());
    }
    if (m_starter->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_starter.get());
    }
}

void BubbleActor::startMove() {
    // Taking the mover off first keeps it from being listed twice and restarts its clock.
    if (m_mover->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_mover.get());
    }
    m_game->getServices()->addUpdateHandler(m_mover.get());
}

void BubbleActor::startRise() {
    m_starter->start();
}

void BubbleActor::finish() {
    if (m_mover->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_mover.get());
    }
    // Nothing in the class clears this again, so a bubble makes one trip.
    m_arrived = 1;
}
