#pragma once
// The spider's web shooting out after an aiming key: frame 0 for the first
// 50 ms, 1 up to 100 ms, then 2, when it is done. Held by the spider while it
// runs.

#include "game/Spider.h"

class WebSlinger : public SpiderAnimation {
public:
    static constexpr uint32_t kDurationMs = 100;

    explicit WebSlinger(Spider* spider) : SpiderAnimation(spider) {}
    void update(Application* app, uint32_t milliseconds) override;
};
