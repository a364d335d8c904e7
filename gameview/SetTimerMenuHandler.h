#pragma once
// The command behind "Play for N Minutes", in the game's bar and in the main
// menu's: the play-time limit ends that many minutes from now.

#include "app/MenuHandler.h"

#include <cstdint>

class SetTimerMenuHandler : public MenuHandler {
public:
    explicit SetTimerMenuHandler(int32_t minutes) : m_minutes(minutes) {}
    void selected(Application* app) override;

private:
    int32_t m_minutes;
};
