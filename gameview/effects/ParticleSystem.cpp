/*
 * Each update creates the particles now due, ages the living ones and, when all are made and gone,
 * ends the system.
 */
#include "gameview/effects/ParticleSystem.h"

#include "app/Application.h"
#include "graphics/Graphics.h"

#include <algorithm>

void ParticleSystem::update(Application* app, uint32_t ms) {
    // 24 particles over 200 ms make 6 due by 50 ms. A duration of 0 releases all at once and
    // avoids dividing by zero.
    const uint32_t reached = m_duration == 0
                                 ? m_count
                                 : std::min(static_cast<uint32_t>(static_cast<float>(ms) /
                                                                  static_cast<float>(m_duration) *
                                                                  static_cast<float>(m_count)),
                                            m_count);
    const uint32_t due = reached > m_emitted ? reached - m_emitted : 0;
    for (uint32_t i = 0; i < due; ++i) {
        Particle* particle = m_factory->create();
        if (particle != nullptr) {
            // Birth follows from the particle's index, not the frame's time, so a late frame
            // starts it partway along: index 6 of 24 is born at 50 ms. The 64-bit product cannot
            // overflow.
            const uint32_t birth =
                static_cast<uint32_t>(static_cast<uint64_t>(m_emitted) * m_duration / m_count);
            m_particles.emplace_back(RefPtr<Particle>::adopt(particle), birth);
        }
        // Null particles count too; otherwise the system would never finish.
        ++m_emitted;
    }
    for (auto it = m_particles.begin(); it != m_particles.end();) {
        if (it->first->update(ms - it->second)) {
            it = m_particles.erase(it);
        } else {
            ++it;
        }
    }
    if (m_emitted >= m_count && m_particles.empty()) {
        m_done = 1;
        app->removeUpdateHandler(this);
    }
    app->requestChangedRedraw();
}

void ParticleSystem::draw(Application* app, Graphics* graphics) {
    graphics->pushMatrix();
    graphics->translate(m_position);
    for (const auto& entry : m_particles) {
        entry.first->render(app, graphics);
    }
    graphics->popMatrix();
}
