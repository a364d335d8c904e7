#pragma once

// One copy of the game at a time on a player's folder. Two copies over the
// same files would each write their own memory over what the other saved, so
// the game holds an exclusive lock on the file ".lock" in the per-user folder
// for its whole run: flock(2), which the system lets go however the process
// ends (a crash and SIGKILL too), so no lock is ever left behind. The file is
// opened without following a link, only when it is a regular file (a FIFO or
// a device made at that name is never opened), and closed on exec, so that a
// program the game starts (the browser) never holds the lock after the game
// is gone. Its bytes mean nothing and it is never removed: a copy that
// removed it could leave a third copy locking a new file while the second
// still holds the old one.

#include "core/String.h"

class FolderLock {
public:
    enum class Outcome {
        Held,        // this process holds the lock
        Taken,       // another process holds it: a copy of the game runs on the folder
        Unavailable, // no lock could be had (no folder, something that is not a file at the
                     // lock's name, a file system without locks); error() says why
    };

    // Tries once and never waits. folder ends in "/", as getSupportFolder gives it; an
    // empty folder is Unavailable.
    explicit FolderLock(const String& folder);
    // Lets go.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // What the try at construction found.
    Outcome outcome() const { return m_outcome; }
    // The errno of the step that failed, for Unavailable; 0 otherwise.
    int error() const { return m_error; }
    // The lock file's path; empty without a folder.
    const String& path() const { return m_path; }
    // Lets go before the end of the object's life; idempotent.
    void release();

private:
    String m_path;
    int m_fd = -1;
    Outcome m_outcome = Outcome::Unavailable;
    int m_error = 0;
};
