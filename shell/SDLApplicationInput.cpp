#include "shell/SDLApplication.h"

#include <SDL.h>
#include <vector>

#include "app/CommandKey.h"
#include "app/InputHandler.h"
#include "core/RefPtr.h"
#include "graphics/Graphics.h"
#include "platform/Platform.h"
#include "shell/EventSource.h"
#include "shell/MenuBarOverlay.h"
#include "shell/WindowPlacement.h"
#include "ui/ProgramTrace.h"

// What the window tells the game (keys, buttons, motion, focus, size) and
// how each reaches the menu bar and the input handlers, newest first.

namespace {

int buttonMaskFor(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 4;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_WHEELUP:
        return 8;
    case SDL_BUTTON_WHEELDOWN:
        return 16;
    default:
        return 0;
    }
}

// Offers an event to each input handler, newest first, until one takes it.
// A copy is walked, so a handler may change the list.
template <class Offer>
void offerToHandlers(const std::vector<RefPtr<InputHandler>>& handlers, Offer offer) {
    const std::vector<RefPtr<InputHandler>> pass = handlers;
    for (const RefPtr<InputHandler>& handler : pass) {
        if (offer(*handler)) {
            return;
        }
    }
}

// Only ASCII survives as a char: the low byte of a wider character would be
// another letter (U+0151 would type 'Q').
char asciiOf(uint16_t unicode) {
    return unicode <= 0x7F ? static_cast<char>(unicode) : 0;
}

} // namespace

void SDLApplication::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_ACTIVEEVENT:
        // A window moved by its frame has had the pointer leave it; the
        // place is read now, while the display is surely there.
        m_window->remember();
        if ((event.active.state & SDL_APPINPUTFOCUS) == 0 || !m_mouseCaptured) {
            return;
        }
        if (event.active.gain != 0) {
            holdPointer();
        } else {
            m_platform->showCursor();
        }
        dispatchFocusChanged(event.active.gain != 0);
        return;
    case SDL_KEYDOWN: {
        const int key = event.key.keysym.sym;
        if (key >= 0 && key < static_cast<int>(kKeySymbols)) {
            m_pressModifiers[static_cast<size_t>(key)] = event.key.keysym.mod;
        }
        dispatchKeyDown(key, asciiOf(event.key.keysym.unicode), event.key.keysym.mod);
        return;
    }
    case SDL_KEYUP: {
        const int key = event.key.keysym.sym;
        dispatchKeyUp(key, asciiOf(event.key.keysym.unicode),
                      releaseModifiers(key, event.key.keysym.mod));
        return;
    }
    case SDL_MOUSEMOTION:
        takeMotion(event.motion);
        return;
    case SDL_MOUSEBUTTONDOWN:
        dispatchMouseDown(buttonMaskFor(event.button.button), m_events->getModState());
        return;
    case SDL_MOUSEBUTTONUP:
        dispatchMouseUp(buttonMaskFor(event.button.button), m_events->getModState());
        return;
    case SDL_QUIT:
        quit();
        return;
    case SDL_SYSWMEVENT:
        m_platform->systemEvent(event.syswm.msg);
        return;
    case SDL_VIDEORESIZE: {
        int width = event.resize.w;
        int height = event.resize.h;
        if (m_window->takeResize(width, height)) {
            m_resizePending = true;
            m_pendingSize = Vector3(static_cast<float>(width), static_cast<float>(height), 0.0f);
        }
        return;
    }
    case SDL_VIDEOEXPOSE:
        m_window->exposed();
        requestRedraw();
        return;
    default:
        return;
    }
}

int SDLApplication::releaseModifiers(int key, int modifiers) {
    // A chord is what was held when its key went down: "xdotool key
    // ctrl+m" lets go of Ctrl before M, so M's own release says no Ctrl.
    // The press's modifiers come with the event, wherever in the drain
    // it lies.
    if (key >= 0 && key < static_cast<int>(kKeySymbols)) {
        int32_t& pressed = m_pressModifiers[static_cast<size_t>(key)];
        if (pressed >= 0) {
            modifiers = pressed;
        }
        pressed = -1;
    }
    return modifiers;
}

void SDLApplication::takeMotion(const SDL_MouseMotionEvent& motion) {
    int warpX = 0;
    int warpY = 0;
    getWarpPoint(warpX, warpY);
    // The warp's own motion event would cancel the aim, so it is dropped.
    if (m_mouseCaptured && motion.x == warpX && motion.y == warpY) {
        return;
    }
    m_pointerMoved = ProgramTrace::enabled();
    m_pointerX = motion.x;
    m_pointerY = motion.y;
    m_pointerKnown = true;
    m_pointerAtX = motion.x;
    m_pointerAtY = motion.y;
    dispatchMouseMove(motion.x, motion.y, motion.xrel, motion.yrel);
    if (m_mouseCaptured) {
        warpToWarpPoint();
    }
}

bool SDLApplication::handleAppHotkeys(int key, int modifiers) {
    if (!isCommandDown(modifiers)) {
        return false;
    }
    switch (key) {
    case SDLK_q:
    case SDLK_w:
        quit();
        return true;
    case SDLK_h:
        if ((modifiers & KMOD_ALT) != 0) {
            hideOthers();
        } else {
            hide();
        }
        return true;
    default:
        return false;
    }
}

void SDLApplication::dispatchKeyDown(int key, char unicode, int modifiers) {
    if (handleAppHotkeys(key, modifiers)) {
        return;
    }
    if (key == SDLK_F10) {
        freePointerForMenuBar();
    }
    if (menuBarLive() && m_menuOverlay->keyDown(key)) {
        return;
    }
    offerToHandlers(m_handlers.input(), [&](InputHandler& handler) {
        return handler.keyDown(this, key, unicode, modifiers);
    });
}

void SDLApplication::dispatchKeyUp(int key, char unicode, int modifiers) {
    if (menuBarLive() && m_menuOverlay->keyUp(key)) {
        return;
    }
    offerToHandlers(m_handlers.input(), [&](InputHandler& handler) {
        return handler.keyUp(this, key, unicode, modifiers);
    });
}

void SDLApplication::dispatchMouseDown(int buttonMask, int modifiers) {
    offerPointerPlace();
    if (menuBarLive() && m_menuOverlay->mouseDown(buttonMask)) {
        m_presses.pressed(buttonMask, PressOwners::kMenuBar, nullptr);
        return;
    }
    RefPtr<InputHandler> taker;
    offerToHandlers(m_handlers.input(), [&](InputHandler& handler) {
        if (!handler.mouseDown(this, buttonMask, modifiers)) {
            return false;
        }
        taker = &handler;
        return true;
    });
    m_presses.pressed(buttonMask, taker ? PressOwners::kHandler : PressOwners::kNobody,
                      taker.get());
}

void SDLApplication::dispatchMouseUp(int buttonMask, int modifiers) {
    RefPtr<InputHandler> taker;
    switch (m_presses.released(buttonMask, taker)) {
    case PressOwners::kMenuBar:
        if (menuBarLive()) {
            m_menuOverlay->mouseUp(buttonMask);
        }
        return;
    case PressOwners::kHandler:
        // The box that took the press closed on it: what it uncovered must
        // not take the release for a click of its own.
        if (!m_handlers.hasInput(taker.get())) {
            return;
        }
        break;
    case PressOwners::kNobody:
        break;
    }
    if (menuBarLive() && m_menuOverlay->mouseUp(buttonMask)) {
        return;
    }
    offerToHandlers(m_handlers.input(), [&](InputHandler& handler) {
        return handler.mouseUp(this, buttonMask, modifiers);
    });
}

void SDLApplication::offerPointerPlace() {
    // A box that closed leaves the page behind it thinking the pointer is
    // where it last saw it, and a new one has not seen it at all.
    if (!m_inputChanged || !m_pointerKnown || m_mouseCaptured) {
        return;
    }
    dispatchMouseMove(m_pointerAtX, m_pointerAtY, 0, 0);
}

void SDLApplication::dispatchMouseMove(int x, int y, int dx, int dy) {
    m_inputChanged = false;
    float s = 1.0f;
    Vector3 offset;
    if (m_graphics) {
        s = m_graphics->getScale();
        offset = m_graphics->getViewportOffset();
    }
    const int logicalX =
        static_cast<int>(static_cast<float>(x) * s) - static_cast<int>(offset.x * s);
    const int logicalY =
        static_cast<int>(static_cast<float>(y) * s) - static_cast<int>(offset.y * s);
    if (menuBarLive() && m_menuOverlay->mouseMove(logicalX, logicalY)) {
        // An open menu keeps the motion from the screen behind, which must
        // learn where the pointer stands before it takes the next press.
        m_inputChanged = true;
        return;
    }
    offerToHandlers(m_handlers.input(), [&](InputHandler& handler) {
        return handler.mouseMove(this, logicalX, logicalY, dx, dy);
    });
}

void SDLApplication::dispatchFocusChanged(bool gained) {
    const std::vector<RefPtr<InputHandler>> pass = m_handlers.input();
    for (const RefPtr<InputHandler>& handler : pass) {
        handler->focusChanged(this, gained);
    }
}
