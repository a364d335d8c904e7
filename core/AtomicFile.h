#pragma once

// Replacing a file so that a crash, a full disk or a quota never leaves it
// half written: the bytes go to a temporary of this write's own beside the
// file ("<name>.tmp.XXXXXX", made afresh, never opened through a link), every
// write and the fsync and close are checked, and only then is the temporary
// renamed over path and the folder synced. A file that is replaced keeps its
// permission bits; a new one gets 0666 less the umask. On any failure this
// write's temporary, and nothing else, is removed, the old file stays as it
// was, and the result is false. Writers of the same file at the same time
// never share a temporary: each that is told success had its whole file in
// place, replaced since only by another whole file. Whatever stands at
// another name beside the file (a crash's leftover temporary, a folder called
// "<name>.tmp") is left alone and blocks nothing.
//
// Where path is a symbolic link the file it leads to is replaced, with its
// temporary beside it, and the link stays; links that go round in a loop fail
// the write. Only a regular file or nothing is replaced: where the links end
// at a folder, a FIFO, a socket or a device, nothing is written and the node
// stays as it was.
//
// On false, errno holds the reason of the step that failed (ENOSPC, EROFS,
// EACCES, EFBIG, ...): EISDIR for a folder in the file's place, EEXIST for
// another node that is not a file there, ELOOP for links in a loop, the
// reason a link could not be read, and ENOENT for an empty path. Nothing is
// printed; callers say what failed.
//
// A process that may hit its file-size limit should ignore SIGXFSZ, or the
// limit kills it before the failed write can be seen.

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What stands where a save to a path would write, once its links are followed.
enum class SaveTarget {
    Nothing,     // no such file yet: a save makes it
    RegularFile, // a save replaces it
    Folder,
    Fifo,
    Socket,
    Device,      // a character or block device
    OtherNode,   // anything else that is not a file
    Unreachable, // links in a loop, or a folder on the way that cannot be searched
};

SaveTarget inspectSaveTarget(const String& path);
// "a FIFO", "a folder", ... for a terminal line.
const char* describeSaveTarget(SaveTarget target);

bool writeFileAtomically(const String& path, const std::vector<uint8_t>& bytes);
bool writeFileAtomically(const String& path, const void* data, size_t size);
