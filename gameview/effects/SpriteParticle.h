#pragma once
// A particle running through its sprite's frames once over its life. The
// anchor is the sprite's frame centre as the sprite gives it (in the
// image's normalised units). Holds a reference to the sprite.

#include "gameview/effects/Particle.h"
#include "graphics/Sprite.h"

class SpriteParticle : public Particle {
public:
    SpriteParticle(Path* path, uint32_t lifetime, Sprite* sprite)
        : Particle(path, lifetime), m_sprite(sprite) {}
    int32_t currentFrame() const;
    void draw(Application* app, Graphics* graphics) override;

private:
    RefPtr<Sprite> m_sprite;
};
