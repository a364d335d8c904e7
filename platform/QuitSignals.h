#pragma once

// The signals that ask the game to quit: SIGTERM (a session manager, kill),
// SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closed, the session
// hung up). Once installed, each only marks the request; the main loop asks
// quitRequested() every pass and quits as a Ctrl+Q would, so the player's
// files are saved. A wait of its own (the X11 alert box) watches
// quitSignalFd() beside its own input and ends when it becomes readable.
//
// The request stays marked for the rest of the process: every later wait ends
// at once. Installing is for the program itself; tests install it in a child
// process, so that their own runner keeps the default actions.

// Takes over the three signals, SA_RESTART; idempotent.
void installQuitSignals();

// Whether one of the signals arrived since installQuitSignals.
bool quitRequested();

// Readable once a quit signal arrived (a byte is written to it then and never
// read); -1 before installQuitSignals. Not for closing.
int quitSignalFd();
