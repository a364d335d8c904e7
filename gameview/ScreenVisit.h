#pragma once
// A token for one visit of the game screen. Nobody holds the faders and the
// background loader once they run, yet they point at the screen, its view and
// its game; each keeps a reference to the token and does nothing once the
// screen has marked it dead (first thing when it is left).

#include "core/RefCounter.h"

class ScreenVisit : public RefCounter {
public:
    bool isAlive() const { return m_alive; }
    void kill() { m_alive = false; }

private:
    bool m_alive = true;
};
