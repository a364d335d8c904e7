#pragma once

// Who took each mouse button's press, kept until that button's release: the
// menu bar, an input handler, or nobody. The application asks it before it
// hands a release on. A box that closes on a press (the file chooser's Open,
// a menu shut by a click outside it) owns the release that follows, so the
// page behind it never sees a release whose press it did not get; a handler
// still on the list is offered its release the usual way, newest first.
//
// Buttons are the one-bit masks of InputHandler (1, 2, 4, 8, 16); any other
// mask is not kept. The handler is held by reference until the release, so a
// box that has closed cannot be mistaken for a new one made in its place.
// One exists per application, main thread only.

#include <array>

#include "core/RefPtr.h"

class InputHandler;

class PressOwners {
public:
    enum Taker { kNobody, kMenuBar, kHandler };

    // The press of buttonMask was taken by taker (handler: the one that took
    // it, else null).
    void pressed(int buttonMask, Taker taker, InputHandler* handler);
    // Who took the press of buttonMask, forgotten now; the handler is handed
    // over in handler. kNobody when no press of it was kept.
    Taker released(int buttonMask, RefPtr<InputHandler>& handler);
    // Forgets every press (the handlers' lists are being emptied).
    void clear();

private:
    static constexpr size_t kButtons = 5;
    struct Entry {
        Taker taker = kNobody;
        RefPtr<InputHandler> handler;
    };
    // The entry of a one-bit mask, or null.
    Entry* entryFor(int buttonMask);

    std::array<Entry, kButtons> m_entries;
};
