#pragma once
// A swap of the spider with its aimed cell: over 100 ms the progress runs
// from 0 to 1 while the web shrinks from frame 2 to 0 in the first 50 ms;
// at the end the spider completes the swap. Held by the spider while it
// runs.

#include "game/Spider.h"

class SpiderMover : public SpiderAnimation {
public:
    static constexpr uint32_t kDurationMs = 100;
    static constexpr uint32_t kWebShrinkMs = 50;

    explicit SpiderMover(Spider* spider) : SpiderAnimation(spider) {}
    void update(Application* app, uint32_t milliseconds) override;
};
