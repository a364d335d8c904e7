#pragma once

// Something that is offered keys, mouse buttons, mouse motion and focus
// changes. The application asks its input handlers newest first and stops at
// the first that returns true (consumed); a button's release goes to no one
// when the handler that took its press has left the list since. Every default
// consumes nothing, so a subclass overrides only what it needs. Header only:
// the game model's handlers use it without linking the application.
//
// key: the SDL 1.2 key symbol (lower-case ASCII for letters and digits; the
//   others by name in KeyCodes.h).
// unicode: the typed character when it is ASCII (1..0x7F), else 0.
// modifiers: SDL 1.2's modifier mask (KMOD_*, KeyCodes::kMod*) from the event
//   itself, never the state after the drain. A key's release carries the
//   modifiers its press did: a chord whose modifier is let go first still
//   arrives whole at the release. Buttons carry the state of the moment.
// buttonMask: exactly one bit, 1 left, 2 right, 4 middle, 8 wheel up,
//   16 wheel down, 0 any other button; button events carry no position.
// x, y: pointer position in logical units (800 x 600, origin top left); may
//   lie outside 0..799 / 0..599 over the letterbox bars.
// dx, dy: relative motion in window pixels, not scaled.

#include "core/RefCounter.h"

class Application;

class InputHandler : public virtual RefCounter {
public:
    ~InputHandler() override = default;

    virtual bool keyDown(Application*, int /*key*/, char /*unicode*/, int /*modifiers*/) {
        return false;
    }
    virtual bool keyUp(Application*, int /*key*/, char /*unicode*/, int /*modifiers*/) {
        return false;
    }
    virtual bool mouseDown(Application*, int /*buttonMask*/, int /*modifiers*/) { return false; }
    virtual bool mouseUp(Application*, int /*buttonMask*/, int /*modifiers*/) { return false; }
    virtual bool mouseMove(Application*, int /*x*/, int /*y*/, int /*dx*/, int /*dy*/) {
        return false;
    }
    // Told to every handler, never consumed; sent only while the mouse is
    // captured.
    virtual void focusChanged(Application*, bool /*gained*/) {}
    // A modal dialog stands on the input list: commands that would pull the
    // screen from under it are greyed while one does.
    virtual bool isDialog() const { return false; }
};
