/*
 * Plays a queue of SDL events back through poll(), with markers in it that end a drain early, and
 * builds the events to queue. The builders start from a zeroed event and fill in only the fields
 * their arguments cover, so the rest reads as 0.
 */
#include "tests/support/ScriptedEventSource.h"

#include <cstdint>
#include <cstring>

// With A, a marker and B queued, four polls give A, false, B, false: the marker is used up by the
// poll that meets it, so it stops one drain only. On false the caller's event is left as it was.
bool ScriptedEventSource::poll(SDL_Event& event) {
    if (m_queue.empty()) {
        return false;
    }
    const Entry entry = m_queue.front();
    m_queue.pop_front();
    if (entry.endOfDrain) {
        return false;
    }
    event = entry.event;
    return true;
}

void ScriptedEventSource::push(const SDL_Event& event) {
    m_queue.push_back(Entry{false, event});
}

void ScriptedEventSource::endDrain() {
    SDL_Event none;
    std::memset(&none, 0, sizeof(none));
    m_queue.push_back(Entry{true, none});
}

namespace {

SDL_Event blank(uint8_t type) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    return event;
}

SDL_Event key(uint8_t type, int sym, int modifiers, uint16_t unicode) {
    SDL_Event event = blank(type);
    // The modifiers go into the event alone; getModState() answers what setModState() was given.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.mod = static_cast<SDLMod>(modifiers);
    event.key.keysym.unicode = unicode;
    return event;
}

} // namespace

SDL_Event ScriptedEventSource::keyDown(int sym, int modifiers, uint16_t unicode) {
    return key(SDL_KEYDOWN, sym, modifiers, unicode);
}

SDL_Event ScriptedEventSource::keyUp(int sym, int modifiers, uint16_t unicode) {
    return key(SDL_KEYUP, sym, modifiers, unicode);
}

SDL_Event ScriptedEventSource::motion(int x, int y, int dx, int dy) {
    SDL_Event event = blank(SDL_MOUSEMOTION);
    // The position is unsigned 16 bit, so -1 would arrive as 65535; the relative motion below
    // keeps its sign.
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    event.motion.xrel = static_cast<Sint16>(dx);
    event.motion.yrel = static_cast<Sint16>(dy);
    return event;
}

SDL_Event ScriptedEventSource::button(bool down, int number) {
    SDL_Event event = blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    // The event's own x and y stay 0; a position comes only from motion().
    event.button.button = static_cast<Uint8>(number);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event ScriptedEventSource::focus(bool gained, int state) {
    SDL_Event event = blank(SDL_ACTIVEEVENT);
    event.active.gain = gained ? 1 : 0;
    event.active.state = static_cast<Uint8>(state);
    return event;
}

SDL_Event ScriptedEventSource::resize(int width, int height) {
    SDL_Event event = blank(SDL_VIDEORESIZE);
    event.resize.w = width;
    event.resize.h = height;
    return event;
}

SDL_Event ScriptedEventSource::expose() {
    return blank(SDL_VIDEOEXPOSE);
}

SDL_Event ScriptedEventSource::quit() {
    return blank(SDL_QUIT);
}
