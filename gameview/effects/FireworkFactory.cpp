/*
 * Aims each spark with two draws from the shared generator, first the angle, then the distance.
 */
#include "gameview/effects/FireworkFactory.h"

#include "game/BCurvePath.h"
#include "game/GameMath.h"
#include "gameview/effects/ImageParticle.h"

#include <cmath>

Particle* FireworkFactory::create() {
    const float a = 2.0f * PI * m_random->nextFloat();
    const float r = m_random->nextFloat() * m_radius;
    const Vector3 end(std::cos(a) * r, std::sin(a) * r, 0.0f);
    // For a = 0 and r = 100 the end is (100, 0) and the control (50, -100).
    const Vector3 control(end.x / 2.0f, end.y - r, 0.0f);
    const RefPtr<BCurvePath> path = RefPtr<BCurvePath>::adopt(new BCurvePath(control, end));
    return new ImageParticle(path.get(), 600, m_image.get(), m_colour);
}
