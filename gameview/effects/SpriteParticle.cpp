#include "gameview/effects/SpriteParticle.h"

#include "core/Color.h"
#include "graphics/Graphics.h"

int32_t SpriteParticle::currentFrame() const {
    const int32_t count = m_sprite->getFrameCount();
    const int32_t frame = static_cast<int32_t>(static_cast<float>(count) * m_progress);
    // At the very end progress is 1: stay on the last frame.
    return frame < count ? frame : count - 1;
}

void SpriteParticle::draw(Application*, Graphics* graphics) {
    graphics->drawSpriteFrame(m_sprite.get(), currentFrame(), m_sprite->getFrameCenter(), 0,
                              kWhite);
}
