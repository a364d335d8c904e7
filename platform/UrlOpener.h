#pragma once

// Opens web addresses in the user's browser through xdg-open, started
// directly (no shell sees the address, so quotes, spaces, ";" and "$(...)"
// arrive as one argument). Only http:// and https:// addresses are passed
// on: anything else could name a local file or a command-line option. The
// helper gets the environment the program was started with, not the
// variables the program set for itself. The started helpers are reaped once
// per frame, so none is left a zombie, and each is judged once: it brought a
// browser up when it exited with 0, or when it still runs a second after it
// started (a browser that xdg-open runs in the foreground); one that failed
// brought nothing up.
//
// Times are milliseconds of any clock that does not go back. Main thread only.

#include "core/String.h"

#include <cstdint>

// A helper still running this long after its start counts as showing the
// browser.
constexpr uint32_t kUrlOpenerPatienceMs = 1000;

// Keeps a copy of the environment as it is now, for every helper started
// later; only the first call counts. Called before the program changes its
// own variables; without it the helpers get the environment as it is when
// they start.
void keepStartEnvironment();
// Whether url may be handed to the browser.
bool isOpenableUrl(const String& url);
// Starts the helper for url at nowMs; false when url is refused or the
// helper could not be started.
bool spawnUrlOpener(const String& url, uint32_t nowMs);
// Collects helpers that have finished; never waits. Returns how many helpers
// were judged, at nowMs, to have brought a browser up.
int reapUrlOpeners(uint32_t nowMs);
// Helpers started and not yet collected.
int pendingUrlOpeners();
