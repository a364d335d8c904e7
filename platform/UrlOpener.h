#pragma once

// Opens web addresses in the user's browser through xdg-open, started
// directly (no shell sees the address, so quotes, spaces, ";" and "$(...)"
// arrive as one argument). Only http:// and https:// addresses are passed
// on: anything else could name a local file or a command-line option. The
// started helpers are reaped once per frame, so none is left a zombie.

#include "core/String.h"

// Whether url may be handed to the browser.
bool isOpenableUrl(const String& url);
// Starts the helper for url; false when url is refused or the helper could
// not be started.
bool spawnUrlOpener(const String& url);
// Collects helpers that have finished; never waits.
void reapUrlOpeners();
// Helpers started and not yet collected.
int pendingUrlOpeners();
