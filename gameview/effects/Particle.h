#pragma once
// One small image of a burst (puff, rock, smoke, spark) following its own
// path over its lifetime; progress runs 0 to 1. Drawn at the origin by the
// subclass, after render() has moved, turned and scaled it.

#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "game/Path.h"

#include <cstdint>

class Application;
class Graphics;

class Particle : public RefCounter {
public:
    Particle(Path* path, uint32_t lifetime) : m_lifetime(lifetime), m_path(path) {}
    ~Particle() override = default;

    // ms since the particle was born; true once its life is over.
    bool update(uint32_t milliseconds);
    void render(Application* app, Graphics* graphics);
    virtual void draw(Application* app, Graphics* graphics) = 0;

    const Vector3& getPosition() const { return m_position; }

protected:
    float m_progress = 0.0f;
    Vector3 m_position;
    Vector3 m_scale = Vector3(1.0f, 1.0f, 1.0f);
    float m_angle = 0.0f;
    uint32_t m_lifetime;
    RefPtr<Path> m_path;
};
