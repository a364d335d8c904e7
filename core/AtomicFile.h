#pragma once

// Replacing a file so that a crash, a full disk or a quota never leaves it
// half written: the bytes go to "<path>.tmp", every write and the flush, fsync
// and close are checked, and only then is the temporary renamed over path.
// On any failure the temporary is removed, the old file stays as it was, and
// the result is false. Where path is a symbolic link the file it leads to is
// replaced, with its temporary beside it, and the link stays; links that go
// round in a loop fail the write.
//
// A process that may hit its file-size limit should ignore SIGXFSZ, or the
// limit kills it before the failed write can be seen.

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

bool writeFileAtomically(const String& path, const std::vector<uint8_t>& bytes);
bool writeFileAtomically(const String& path, const void* data, size_t size);
