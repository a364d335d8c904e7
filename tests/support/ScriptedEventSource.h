#pragma once

// An EventSource that hands out a queue of SDL events the test filled, one
// drain at a time: events queued with push() come out at the next polls, and
// endDrain() makes poll report "empty" once, so a test can place events into
// separate loop iterations. The modifier state is whatever the test set.

#include <cstdint>
#include <deque>

#include "shell/EventSource.h"

class ScriptedEventSource : public EventSource {
public:
    bool poll(SDL_Event& event) override;
    int getModState() override { return m_modState; }

    void push(const SDL_Event& event);
    // Ends the current drain here: the events after it come in a later one.
    void endDrain();
    void setModState(int modifiers) { m_modState = modifiers; }
    bool empty() const { return m_queue.empty(); }

    // Builders of the events the loop looks at.
    static SDL_Event keyDown(int key, int modifiers = 0, uint16_t unicode = 0);
    static SDL_Event keyUp(int key, int modifiers = 0, uint16_t unicode = 0);
    static SDL_Event motion(int x, int y, int dx = 0, int dy = 0);
    static SDL_Event button(bool down, int button);
    static SDL_Event focus(bool gained, int state = SDL_APPINPUTFOCUS);
    static SDL_Event resize(int width, int height);
    static SDL_Event expose();
    static SDL_Event quit();

private:
    struct Entry {
        bool endOfDrain;
        SDL_Event event;
    };
    std::deque<Entry> m_queue;
    int m_modState = 0;
};
