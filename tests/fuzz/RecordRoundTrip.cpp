/*
 * Picks a cycle function by record kind; each one parses the bytes, applies what it can to a fresh
 * object or default value and serialises that. roundTripRecord runs the cycle twice, with the
 * first save as the input of the second run, and returns both saves along with whether the second
 * parse was whole.
 */
#include "tests/fuzz/RecordRoundTrip.h"

#include "records/HighScoreTable.h"
#include "records/MenuChoices.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "settings/PrefSaverFile.h"
#include "settings/Preferences.h"
#include "shell/WindowState.h"

namespace {

// Indexed by the value of RecordKind, so the order must be that of the enum; the lookups in both
// directions depend on it.
const char* const kNames[kRecordKindCount] = {"prefsaver",   "highscores", "profiles", "progress",
                                              "windowstate", "fullscreen", "menu"};

// Each cycle returns the saved bytes and whether the input parsed whole.
struct Cycle {
    std::vector<uint8_t> saved;
    bool readWhole = false;
};

// A Complete outcome is not enough: if the status offset is 8 in a file of 10 bytes, two bytes are
// left over and the file is not whole.
bool whole(const UserFileStatus& status, size_t size) {
    return status.outcome == UserFileOutcome::Complete && status.offset == size;
}

Cycle cyclePrefSaver(const std::vector<uint8_t>& bytes) {
    const PrefSaverFile file = parsePrefSaver(bytes);
    // No folder: the store reads and writes nothing on its own.
    Preferences prefs(nullptr, String(""),
                      [](const String& path) { return fakeFileExists(path.c_str()); });
    prefs.apply(file);
    return {prefs.serialize(), whole(file.status, bytes.size())};
}

Cycle cycleHighScores(const std::vector<uint8_t>& bytes) {
    const HighScoreFile file = parseHighScores(bytes);
    HighScoreTable table;
    applyHighScores(file, table);
    return {serializeHighScores(table), whole(file.status, bytes.size())};
}

Cycle cycleProfiles(const std::vector<uint8_t>& bytes) {
    const ProfileFile file = parseProfiles(bytes);
    ProfileList list;
    // If the parsed profiles cannot be applied, the default ones are saved instead.
    if (!applyProfiles(file, list)) {
        createDefaultProfiles(list);
    }
    return {serializeProfiles(list), whole(file.status, bytes.size())};
}

Cycle cycleProgress(const std::vector<uint8_t>& bytes) {
    const ProgressFile file = parseProgress(bytes);
    ProgressStore store;
    applyProgress(file, store);
    return {serializeProgress(store), whole(file.status, bytes.size())};
}

Cycle cycleWindowState(const std::vector<uint8_t>& bytes) {
    const WindowStateFile file = parseWindowState(bytes);
    // A window restored from a usable state reports that state back at exit;
    // without one it keeps the size it was made with.
    WindowStateRecord record{0, 0, 800, 600};
    if (file.valid && isWindowStateUsable(file.record)) {
        record = file.record;
    }
    return {serializeWindowState(record), whole(file.status, bytes.size())};
}

Cycle cycleFullScreen(const std::vector<uint8_t>& bytes) {
    const FullScreenFile file = parseFullScreen(bytes);
    // An invalid file counts as full screen. Flags 1 and 2 both become true and so give the same
    // save.
    const bool fullScreen = file.valid ? file.flag != 0 : true;
    return {serializeFullScreen(fullScreen), whole(file.status, bytes.size())};
}

Cycle cycleMenu(const std::vector<uint8_t>& bytes) {
    const MenuChoiceFile file = parseMenuChoices(bytes);
    MenuChoices choices;
    if (file.valid) {
        choices = file.choices;
    }
    return {serializeMenuChoices(choices), whole(file.status, bytes.size())};
}

Cycle cycle(RecordKind kind, const std::vector<uint8_t>& bytes) {
    switch (kind) {
    case RecordKind::PrefSaver:
        return cyclePrefSaver(bytes);
    case RecordKind::HighScores:
        return cycleHighScores(bytes);
    case RecordKind::Profiles:
        return cycleProfiles(bytes);
    case RecordKind::Progress:
        return cycleProgress(bytes);
    case RecordKind::WindowState:
        return cycleWindowState(bytes);
    case RecordKind::FullScreen:
        return cycleFullScreen(bytes);
    case RecordKind::Menu:
        return cycleMenu(bytes);
    }
    // Reached only by a value outside the enum; the result has no bytes and readWhole is false.
    return {};
}

} // namespace

const char* recordKindName(RecordKind kind) {
    // There is no range check, so kind must be one of the enumerators.
    return kNames[static_cast<int>(kind)];
}

// The match is exact, and kind is left untouched when no name fits.
bool recordKindFromName(const std::string& name, RecordKind& kind) {
    for (int i = 0; i < kRecordKindCount; ++i) {
        if (name == kNames[i]) {
            kind = static_cast<RecordKind>(i);
            return true;
        }
    }
    return false;
}

bool fakeFileExists(const std::string& path) {
    // djb2; paths with an even hash exist.
    uint32_t hash = 5381;
    // Reading each char as unsigned gives the same hash whether or not the platform's char is
    // signed.
    for (unsigned char ch : path) {
        hash = hash * 33u + ch;
    }
    // The empty path keeps 5381, which is odd, and does not exist; "a" gives 177670, which is
    // even, and does.
    return (hash & 1u) == 0;
}

RoundTripResult roundTripRecord(RecordKind kind, const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    RoundTripResult result;
    // The readWhole of this run is dropped, because arbitrary input may well be damaged; only the
    // save made from it has to parse whole.
    result.first = cycle(kind, input).saved;
    const Cycle again = cycle(kind, result.first);
    result.second = again.saved;
    result.firstReadWhole = again.readWhole;
    return result;
}
