#!/usr/bin/env python3
"""Prints the keys the X server of DISPLAY holds down, one a line as
"KEYCODE KEYSYM" (nothing when none is); exits 2 when there is no server
to ask. Through libX11 itself, as no packaged tool prints the keyboard's
state: tests/support/keys.sh reads it to find a script that leaves a key
held on the server the tests share."""

import ctypes
import sys


def main():
    try:
        x11 = ctypes.CDLL("libX11.so.6")
    except OSError:
        return 2
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
    x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
    x11.XKeysymToString.restype = ctypes.c_char_p
    x11.XKeysymToString.argtypes = [ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        return 2
    # One bit a keycode, 256 of them.
    keys = ctypes.create_string_buffer(32)
    x11.XQueryKeymap(display, keys)
    for code in range(256):
        if keys.raw[code // 8] & (1 << (code % 8)):
            name = x11.XKeysymToString(x11.XkbKeycodeToKeysym(display, code, 0, 0))
            print(code, name.decode() if name else "NoSymbol")
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
