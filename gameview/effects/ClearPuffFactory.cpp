/*
 * Each call makes one puff that travels m_size units out from the burst's centre, then turns the
 * angle a sixth of a circle for the next call.
 */
#include "gameview/effects/ClearPuffFactory.h"

#include "game/GameMath.h"
#include "game/TweenPath.h"
#include "gameview/effects/ImageParticle.h"

#include <cmath>

Particle* ClearPuffFactory::create() {
    const Vector3 direction(std::cos(m_angle) * m_size, std::sin(m_angle) * m_size, 0.0f);
    const RefPtr<TweenPath> path = RefPtr<TweenPath>::adopt(new TweenPath);
    path->addKeyFrame(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.3f, 0.3f, 1.0f), 0.0f, 1.0f);
    path->addKeyFrame(direction, Vector3(1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
    Particle* particle = new ImageParticle(path.get(), 500, m_image.get(), m_colour);
    m_angle += 2.0f * PI / 6.0f;
    if (m_angle > 2.0f * PI) {
        m_angle = 0.0f;
        // Puffs already made keep their tint, since ImageParticle stores its own copy.
        m_colour.r -= 0.1f;
        m_colour.g -= 0.1f;
    }
    return particle;
}
