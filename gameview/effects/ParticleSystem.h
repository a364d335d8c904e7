#pragma once
// A burst: N particles from a factory, born evenly over D ms at one point,
// each living out its own path. It takes itself off the update handlers once
// the last particle has finished, and is then done (the game's list drops it
// at the next drawing).

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "gameview/effects/Particle.h"
#include "gameview/effects/ParticleFactory.h"

#include <cstdint>
#include <utility>
#include <vector>

class Graphics;

class ParticleSystem : public UpdateHandler {
public:
    ParticleSystem(ParticleFactory* factory, const Vector3& position, uint32_t count,
                   uint32_t duration)
        : m_factory(factory), m_position(position), m_count(count), m_duration(duration) {}

    void update(Application* app, uint32_t milliseconds) override;
    void draw(Application* app, Graphics* graphics);
    bool isDone() const { return m_done != 0; }
    uint32_t getEmitted() const { return m_emitted; }
    size_t getLiveCount() const { return m_particles.size(); }
    const Vector3& getPosition() const { return m_position; }

private:
    RefPtr<ParticleFactory> m_factory;
    std::vector<std::pair<RefPtr<Particle>, uint32_t>> m_particles;
    Vector3 m_position;
    uint32_t m_count;
    uint32_t m_duration;
    uint32_t m_emitted = 0;
    uint8_t m_done = 0;
};
