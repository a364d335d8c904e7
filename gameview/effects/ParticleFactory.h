#pragma once
// Makes the particles of one kind of burst, one per call, drawing angles and
// distances from the game's cosmetic generator (not owned).

#include "core/RefCounter.h"

class Particle;

class ParticleFactory : public RefCounter {
public:
    ~ParticleFactory() override = default;
    // A new particle with its creation reference, or null.
    virtual Particle* create() = 0;
};
