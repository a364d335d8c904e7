#pragma once

// The one way a broken precondition of the game's own code ends the program:
// a null handler, a second file dialog, a kind out of range, an asset group
// changed while it loads. The message names what failed so that a crash in
// the field says more than "Aborted". Expected failures (a missing file, a
// bad reply) are return values, never these.

// Writes "Bloopland: precondition failed: <what>" to stderr and aborts.
[[noreturn]] void preconditionFailed(const char* what);

// preconditionFailed(what) unless cond holds.
inline void bloopRequire(bool cond, const char* what) {
    if (!cond) {
        preconditionFailed(what);
    }
}
