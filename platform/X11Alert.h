#pragma once

// The game's alert box on X11: a small window of its own, on its own X
// connection (the package alerts come before the game window exists),
// centred and transient for the game window when there is one. The title
// (in bold, over a rule: a bare X server shows no title bar) and the text
// are wrapped and drawn smoothed (Xft) in the desktop's sans-serif, the
// game's own face where it is installed, above an "OK" button. The window
// names its process (_NET_WM_PID) and machine. OK, Return, Escape
// or the window's close button dismisses it, and the call blocks until then,
// or until a quit signal comes (platform/QuitSignals.h), which takes the box
// down as OK would. Returns false at once when no display can be opened or
// not one font found.

#include "core/String.h"

// parent: the game's X window, 0 for none.
bool showX11Alert(const String& title, const String& text, unsigned long parent);
