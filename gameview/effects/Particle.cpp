/*
 * Samples the path at the particle's age in update and draws with the result in render, so update
 * must come first.
 */
#include "gameview/effects/Particle.h"

#include "graphics/Graphics.h"

bool Particle::update(uint32_t ms) {
    const float t = static_cast<float>(ms) / static_cast<float>(m_lifetime);
    // A late frame still lands on the path's end: 700 ms of 600 gives 1.
    const float c = t < 1.0f ? t : 1.0f;
    m_position = m_path->position(c);
    m_scale = m_path->scale(c);
    m_angle = m_path->rotation(c);
    m_progress = c;
    return t >= 1.0f;
}

void Particle::render(Application* app, Graphics* graphics) {
    graphics->pushMatrix();
    graphics->translate(m_position);
    graphics->rotate(m_angle);
    graphics->scale(m_scale);
    draw(app, graphics);
    graphics->popMatrix();
}
