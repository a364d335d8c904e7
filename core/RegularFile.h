#pragma once

// Opening a file of the player's so that whatever stands at its path cannot hold the reader up:
// a FIFO would block the open or the first read for ever, a device would stream without end
// and a folder cannot be read at all. Only a regular file of bounded length is opened.

#include "core/String.h"

#include <cstdint>

// A descriptor opened O_RDONLY | O_NONBLOCK | O_CLOEXEC on the regular file at path, at most
// maxBytes long when opened; the caller closes it, and *size (when given) is its length then.
// -1 when nothing can be opened there, it is not a regular file, or it is longer (then *tooLong
// is set, when given). Any thread.
int openRegularFile(const String& path, uint64_t maxBytes, bool* tooLong = nullptr,
                    uint64_t* size = nullptr);
