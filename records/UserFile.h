#pragma once
// Reading and writing the per-user files (settings, records, window state,
// menu choice). Every file is read whole into memory, at most 4 MiB, and
// parsed from there; every file is written through an atomic replace, so a
// failed save leaves the old file as it was. A file that is present but not
// accepted whole is copied to "<name>.bad" before anything overwrites it.

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What a parser made of a file.
enum class UserFileOutcome {
    Missing,  // no file, or not a regular file
    Foreign,  // short or wrong magic: nothing taken from it
    Complete, // every field read
    Damaged,  // the magic was right, then the data ended or a length was impossible
};

struct UserFileData {
    bool present = false; // a regular file was found and read
    bool overCap = false; // the file was longer than the cap; bytes holds the first 4 MiB
    std::vector<uint8_t> bytes;
};

// The result of one parse: the outcome and the offset where reading stopped.
struct UserFileStatus {
    UserFileOutcome outcome = UserFileOutcome::Missing;
    size_t offset = 0;
};

constexpr size_t kUserFileCap = 4u * 1024u * 1024u;

// Reads a whole file. A path that is not a regular file (a FIFO, a folder)
// counts as missing; the open never blocks. A file that exists but cannot be
// read (its permissions, a read error), and a folder, a FIFO, a socket or a
// device in the file's place or at the end of its links, are held for the
// rest of the run: the terminal says so once, and writeUserFile never writes
// there.
UserFileData readUserFile(const String& path);

// Atomic replace of path with bytes (a symbolic link keeps its link and its
// target is replaced); false when anything failed, in which case the old
// file is unchanged, errno says why (as writeFileAtomically) and the failure
// goes to the thread's SaveFailureLog. False without writing for a held path
// (errno EPERM), and for a folder (EISDIR) or a FIFO, socket or device
// (EEXIST) in the file's place or at the end of its links, which is then held
// and reported once.
bool writeUserFile(const String& path, const std::vector<uint8_t>& bytes);

// One file a save could not write, and why, in words for the player: the
// system's reason ("No space left on device", "Read-only file system") or
// that the file is held ("it is a folder, not a file").
struct SaveFailure {
    String path;
    String reason;
};

// While one lives, every writeUserFile of its thread that fails adds its file
// and reason to it, so that the caller of several saves can tell the player
// which of them failed. Logs nest: the innermost one takes the failures. Made
// and destroyed on the same thread, innermost first.
class SaveFailureLog {
public:
    SaveFailureLog();
    ~SaveFailureLog();
    SaveFailureLog(const SaveFailureLog&) = delete;
    SaveFailureLog& operator=(const SaveFailureLog&) = delete;

    const std::vector<SaveFailure>& failures() const { return m_failures; }
    void add(const String& path, const String& reason);

private:
    SaveFailureLog* m_outer;
    std::vector<SaveFailure> m_failures;
};

// True when a loaded file was not taken whole (foreign, damaged, trailing
// bytes, over the cap) and so deserves a ".bad" copy.
bool needsDamagedCopy(const UserFileData& data, const UserFileStatus& status);

// Copies the bytes to path + ".bad" (atomically, replacing an older copy)
// when needsDamagedCopy says so.
void keepDamagedCopy(const String& path, const UserFileData& data, const UserFileStatus& status);

// folder + name; folder ends in "/" (or is empty when there is no folder, in
// which case the result is empty and nothing is read or written).
String userFilePath(const String& folder, const char* name);

// The per-user support folder of the platform.
String defaultUserFolder();
