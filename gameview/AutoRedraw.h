#pragma once
// Requests a redraw at a steady pace, so that what no mover drives (the
// aimer's pulse, the faces) keeps being drawn although the main loop only
// redraws on request. It asks for what changed, so a frame it brings
// repaints only what it animates.

#include "app/UpdateHandler.h"

#include <cstdint>

class AutoRedraw : public UpdateHandler {
public:
    explicit AutoRedraw(uint32_t interval) : m_interval(interval) {}
    void update(Application* app, uint32_t milliseconds) override;

private:
    uint32_t m_lastRequest = 0;
    uint32_t m_interval;
};
