#pragma once

// Where the main loop takes its input from: SDL's event queue and keyboard
// modifier state in the game, a script in tests.

#include <SDL.h>

class EventSource {
public:
    virtual ~EventSource() = default;

    // Fills event and returns true while events are pending.
    virtual bool poll(SDL_Event& event) = 0;
    // The SDL modifier mask at this moment (mouse-button events carry it).
    virtual int getModState() = 0;
};

// SDL_PollEvent and SDL_GetModState.
class SdlEventSource : public EventSource {
public:
    bool poll(SDL_Event& event) override;
    int getModState() override;
};
