#pragma once

// "Hide Others" on an EWMH desktop: iconifies every client window the window
// manager lists in the root's _NET_CLIENT_LIST, except the game's own window,
// docks and desktop windows, and windows on another desktop than the current
// one (a window on every desktop counts as on this one). Without the list
// (no such window manager) nothing happens. A listed window that has gone
// already is passed over.
//
// The caller holds the display's lock, as for any Xlib call on SDL's own
// connection; the display is not flushed here.

typedef struct _XDisplay Display;

void iconifyOtherX11Clients(Display* display, unsigned long ownWindow);
