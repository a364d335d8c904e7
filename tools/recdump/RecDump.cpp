// recdump: a look at the per-user files without starting the game.
//   recdump FILE...        prints each file as the game reads it
//   recdump --defaults DIR writes the files a first run leaves behind
//   recdump --resave DIR   loads the files present in DIR and saves them
//                          again, as a run of the game does (a damaged file
//                          keeps its ".bad" copy)
// The kind of a file is told by its name, else by its magic.

#include "records/HighScoreTable.h"
#include "records/MenuChoices.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "records/UserFile.h"
#include "settings/PrefSaverFile.h"
#include "settings/Preferences.h"
#include "shell/WindowState.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// What printFile switches on. A new kind needs a row in kKinds, a case there and, to be recognised
// under another name, a magic in kindOf.
enum class Kind {
    Unknown,
    PrefSaver,
    HighScores,
    Profiles,
    Progress,
    WindowState,
    FullScreen,
    Menu
};

struct KindName {
    Kind kind;
    const char* file;
};
// File names that settle the kind without a look at the content. kindOf compares them whole and
// case-sensitively.
const KindName kKinds[] = {
    {Kind::PrefSaver, "PrefSaver.dat"},
    {Kind::HighScores, "HighScores.dat"},
    {Kind::Profiles, "Profiles.dat"},
    {Kind::Progress, "Progress.dat"},
    {Kind::WindowState, "WindowState.dat"},
    {Kind::FullScreen, "FullScreen.dat"},
    {Kind::Menu, "Menu.dat"},
};

// A matching name wins over the content: a file called Menu.dat is read as a menu file even if it
// begins with "BPR0". "Profiles.dat.bad" equals no table entry, so it goes on to the magic tests
// and is still recognised if its first four bytes are intact.
Kind kindOf(const std::string& path, const std::vector<uint8_t>& bytes) {
    const size_t slash = path.find_last_of('/');
    // A path without a slash is already the bare name; otherwise everything after the last slash
    // is compared.
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const KindName& k : kKinds) {
        if (base == k.file) {
            return k.kind;
        }
    }
    // The size is tested first, so a file shorter than the magic is a plain mismatch and memcmp
    // does not read past its end.
    auto starts = [&](const char* magic) {
        const size_t n = std::strlen(magic);
        return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
    };
    if (starts("PRF23")) {
        return Kind::PrefSaver;
    }
    if (starts("BHS0")) {
        return Kind::HighScores;
    }
    if (starts("BPR0")) {
        return Kind::Profiles;
    }
    if (starts("BPG0")) {
        return Kind::Progress;
    }
    if (starts("BMS0")) {
        return Kind::Menu;
    }
    // "BWS1" is shared by both window files; only the size tells them apart.
    if (starts("BWS1")) {
        // Reached only when the name did not decide. A renamed file of 20 bytes is shown as window
        // state, one of 19 as the full-screen flag.
        return bytes.size() >= 20 ? Kind::WindowState : Kind::FullScreen;
    }
    return Kind::Unknown;
}

// The switch has no default, so compilers that check enum switches can point out an outcome added
// later. The final return covers a value outside the enumerators.
const char* outcomeName(UserFileOutcome outcome) {
    switch (outcome) {
    case UserFileOutcome::Missing:
        return "missing";
    case UserFileOutcome::Foreign:
        return "foreign";
    case UserFileOutcome::Complete:
        return "complete";
    case UserFileOutcome::Damaged:
        return "damaged";
    }
    return "?";
}

// The offset is read according to the outcome: for a damaged file it is where the damage begins,
// for a complete one where the last field ended. A complete file of 120 bytes with offset 100 is
// reported with 20 bytes after the last field.
void printStatus(const UserFileStatus& status, size_t size) {
    std::printf("  %s", outcomeName(status.outcome));
    if (status.outcome == UserFileOutcome::Damaged) {
        std::printf(" from byte %zu", status.offset);
    } else if (status.outcome == UserFileOutcome::Complete && status.offset < size) {
        std::printf(", %zu bytes after the last field", size - status.offset);
    }
    std::printf("\n");
}

std::string key(const GameTypeKey& k) {
    return "(" + std::to_string(k.players) + ", " + std::to_string(k.mode) + ", " +
           std::to_string(k.difficulty) + ")";
}

// Prints as much as the parser got out of the file. Each later section has its own flag, so a
// damaged file shows the parts that were read and leaves out the rest instead of printing default
// values as if they had been stored.
void printPrefSaver(const std::vector<uint8_t>& bytes) {
    const PrefSaverFile file = parsePrefSaver(bytes);
    printStatus(file.status, bytes.size());
    // Without the header there are no values to show, so the status line is the whole report.
    if (!file.headerRead) {
        return;
    }
    std::printf("  values:");
    for (int32_t value : file.values) {
        std::printf(" %d", value);
    }
    std::printf("\n  reserved:");
    for (uint8_t b : file.reserved) {
        std::printf(" %02X", b);
    }
    std::printf("\n");
    if (file.nameRead) {
        std::printf("  name: \"%s\"\n", file.name.c_str());
    }
    if (file.pieceCountRead) {
        std::printf("  %zu piece sets\n", file.pieceSets.size());
        for (const PrefSaverPieceSet& set : file.pieceSets) {
            std::printf("    %s%s\n", set.name.c_str(), set.selected ? "  (selected)" : "");
        }
    }
    if (file.musicRead) {
        std::printf("  music index: %d\n", file.musicIndex);
    }
    // Two flags describe a list: reached says that reading got to it, whole that it was read to
    // its end. A list that was reached but not whole is printed with the entries it has and marked
    // as cut. The puzzle sets below work the same way.
    if (file.backgroundsReached) {
        std::printf("  %zu backgrounds%s\n", file.backgrounds.size(),
                    file.backgroundsWhole ? "" : " (list cut)");
        for (const PrefSaverBackground& bg : file.backgrounds) {
            std::printf("    %s  enabled %d imported %d\n", bg.path.c_str(), bg.enabled,
                        bg.imported);
        }
    }
    if (file.puzzleSetsReached) {
        std::printf("  %zu puzzle sets%s\n", file.puzzleSets.size(),
                    file.puzzleSetsWhole ? "" : " (list cut)");
        for (const PrefSaverPuzzleSet& set : file.puzzleSets) {
            std::printf("    %s  built-in %d%s\n", set.path.c_str(), set.builtIn,
                        set.current ? "  (current)" : "");
        }
    }
}

void printHighScores(const std::vector<uint8_t>& bytes) {
    const HighScoreFile file = parseHighScores(bytes);
    printStatus(file.status, bytes.size());
    std::printf("  %zu tables\n", file.tables.size());
    for (const HighScoreFileTable& table : file.tables) {
        std::printf("  %s, %zu entries\n", key(table.key).c_str(), table.entries.size());
        for (const HighScoreEntry& entry : table.entries) {
            // The score is right-aligned in ten columns, enough for the largest 32-bit unsigned
            // value, so the names line up.
            std::printf("    %10u  %s%s%s\n", entry.score, entry.name.c_str(),
                        entry.cheesy ? "  cheesy" : "", entry.won ? "  won" : "");
        }
    }
}

void printProfiles(const std::vector<uint8_t>& bytes) {
    const ProfileFile file = parseProfiles(bytes);
    printStatus(file.status, bytes.size());
    // The number of records held and the count stored in the file are printed side by side, so
    // that a difference between them shows.
    if (file.countRead) {
        std::printf("  %zu profiles (%d stored)\n", file.profiles.size(), file.count);
    }
    for (const ProfileFileRecord& profile : file.profiles) {
        std::printf("    \"%s\"  avatar %d, played %d, won %d, %zu score tables\n",
                    profile.name.c_str(), profile.avatar, profile.played, profile.won,
                    profile.tables.size());
        for (const ProfileFileRecord::Table& table : profile.tables) {
            std::printf("      %s", key(table.key).c_str());
            for (int32_t score : table.scores) {
                std::printf(" %d", score);
            }
            std::printf("\n");
        }
    }
    // Three cases are kept apart: the index was not stored, it points at no profile, or it names
    // one. With three profiles, 0 to 2 print a name, while -1 and 3 print "none" with the raw
    // number. The range test must come before the lookup, since the index comes straight from the
    // file.
    if (!file.currentRead) {
        std::printf("  current: not stored\n");
    } else if (file.currentIndex < 0 ||
               file.currentIndex >= static_cast<int32_t>(file.profiles.size())) {
        std::printf("  current: none (%d)\n", file.currentIndex);
    } else {
        std::printf("  current: %d \"%s\"\n", file.currentIndex,
                    file.profiles[static_cast<size_t>(file.currentIndex)].name.c_str());
    }
}

void printProgress(const std::vector<uint8_t>& bytes) {
    const ProgressFile file = parseProgress(bytes);
    printStatus(file.status, bytes.size());
    std::printf("  %zu records\n", file.records.size());
    for (const ProgressFileRecord& record : file.records) {
        std::printf("    %s extra %d: %d %d %d\n", key(record.key.key).c_str(), record.key.extra,
                    record.values[0], record.values[1], record.values[2]);
    }
}

// A record can parse correctly and still be unusable. It is printed all the same, with a note, and
// resave applies the same isWindowStateUsable test before writing one.
void printWindowState(const std::vector<uint8_t>& bytes) {
    const WindowStateFile file = parseWindowState(bytes);
    printStatus(file.status, bytes.size());
    if (file.valid) {
        const WindowStateRecord& r = file.record;
        std::printf("  window at (%d, %d), drawing area %d x %d%s\n", r.x, r.y, r.width, r.height,
                    isWindowStateUsable(r) ? "" : " (not usable, ignored)");
    }
}

// The stored number is printed beside its meaning, because any value other than 0 counts as full
// screen here.
void printFullScreen(const std::vector<uint8_t>& bytes) {
    const FullScreenFile file = parseFullScreen(bytes);
    printStatus(file.status, bytes.size());
    if (file.valid) {
        std::printf("  flag %d: %s\n", file.flag, file.flag != 0 ? "full screen" : "windowed");
    } else {
        std::printf("  starts full screen\n");
    }
}

void printMenu(const std::vector<uint8_t>& bytes) {
    const MenuChoiceFile file = parseMenuChoices(bytes);
    printStatus(file.status, bytes.size());
    if (file.valid) {
        std::printf("  players %d, mode %d, difficulty %d\n", file.choices.players,
                    file.choices.mode, file.choices.difficulty);
    } else {
        std::printf("  ignored\n");
    }
}

// Returns the exit status for one file: 1 when it is missing or of no known kind, otherwise 0.
// Damage found by a parser is shown in the printout but does not change the status.
int printFile(const std::string& path) {
    const UserFileData data = readUserFile(String(path.c_str()));
    if (!data.present) {
        std::printf("%s: missing (or not a regular file)\n", path.c_str());
        return 1;
    }
    // A file over the cap is only marked as such; the bytes that were read still go through the
    // kind test and a printer.
    std::printf("%s: %zu bytes%s\n", path.c_str(), data.bytes.size(),
                data.overCap ? " (longer than the 4 MiB cap)" : "");
    switch (kindOf(path, data.bytes)) {
    case Kind::PrefSaver:
        printPrefSaver(data.bytes);
        break;
    case Kind::HighScores:
        printHighScores(data.bytes);
        break;
    case Kind::Profiles:
        printProfiles(data.bytes);
        break;
    case Kind::Progress:
        printProgress(data.bytes);
        break;
    case Kind::WindowState:
        printWindowState(data.bytes);
        break;
    case Kind::FullScreen:
        printFullScreen(data.bytes);
        break;
    case Kind::Menu:
        printMenu(data.bytes);
        break;
    case Kind::Unknown:
        std::printf("  not one of the game's files\n");
        return 1;
    }
    return 0;
}

// Gives the folder a trailing slash: "data" becomes "data/", and "data/" stays as it is. The empty
// test has to come first because back() on an empty string is undefined.
String folderOf(const std::string& dir) {
    std::string folder = dir;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return String(folder.c_str());
}

// stat follows symbolic links, so a link to a regular file counts as present, while a directory of
// that name does not.
bool isFile(const String& folder, const char* name) {
    struct stat st;
    const String path = userFilePath(folder, name);
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A first run: it starts full screen, makes the default profiles, has played
// nothing, and leaves the main menu on its starting choice. The settings file
// is written only when the preferences dialog is closed with OK, and the
// window file only by a windowed run, so neither is among them.
bool writeDefaults(const String& folder) {
    ProfileList profiles;
    createDefaultProfiles(profiles);
    bool ok = saveHighScores(HighScoreTable(), folder);
    // From here on each save stands left of && ok, so it is attempted even when an earlier one
    // failed, and a single failure still makes the result false. Swapping the operands would skip
    // the remaining files. resave uses the same pattern.
    ok = saveProfiles(profiles, folder) && ok;
    ok = saveProgress(ProgressStore(), folder) && ok;
    ok = writeUserFile(userFilePath(folder, "FullScreen.dat"), serializeFullScreen(true)) && ok;
    ok = writeMenuChoices(MenuChoices(), folder) && ok;
    return ok;
}

// Each file present is loaded through its loader and saved through its
// writer. The window files have no window here: the stored state is what a
// window restored from it reports back.
bool resave(const String& folder) {
    bool ok = true;
    // Each block begins with a presence test, so a file that is absent is not created with default
    // content.
    if (isFile(folder, "PrefSaver.dat")) {
        // No load call stands here, unlike in the blocks below: the object gets the folder when it
        // is constructed and is saved straight away.
        Preferences prefs(nullptr, folder);
        ok = prefs.save() && ok;
    }
    if (isFile(folder, "HighScores.dat")) {
        HighScoreTable table;
        // The loader's result is not looked at; whatever the table holds afterwards is saved,
        // which may be an empty table. Progress is treated the same way.
        loadHighScores(table, folder);
        ok = saveHighScores(table, folder) && ok;
    }
    if (isFile(folder, "Profiles.dat")) {
        ProfileList list;
        // When loading fails, the profiles a first run would get are saved in place of the list.
        if (!loadProfiles(list, folder)) {
            createDefaultProfiles(list);
        }
        ok = saveProfiles(list, folder) && ok;
    }
    if (isFile(folder, "Progress.dat")) {
        ProgressStore store;
        loadProgress(store, folder);
        ok = saveProgress(store, folder) && ok;
    }
    if (isFile(folder, "WindowState.dat")) {
        const String path = userFilePath(folder, "WindowState.dat");
        const UserFileData data = readUserFile(path);
        const WindowStateFile file = parseWindowState(data.bytes);
        // This must come before the write, which goes to the same path and would replace the
        // damaged bytes. When the record is invalid or unusable nothing is written, and that does
        // not count as a failure.
        keepDamagedCopy(path, data, file.status);
        if (file.valid && isWindowStateUsable(file.record)) {
            ok = writeUserFile(path, serializeWindowState(file.record)) && ok;
        }
    }
    if (isFile(folder, "FullScreen.dat")) {
        const bool fullScreen = loadFullScreen(folder);
        ok = writeUserFile(userFilePath(folder, "FullScreen.dat"),
                           serializeFullScreen(fullScreen)) &&
             ok;
    }
    if (isFile(folder, "Menu.dat")) {
        MenuChoices choices;
        readMenuChoices(choices, folder);
        ok = writeMenuChoices(choices, folder) && ok;
    }
    return ok;
}

// Returns 2, so a caller can tell a wrong command line from the 1 that stands for a file that
// could not be read or written.
int usage() {
    std::fprintf(stderr, "usage: recdump FILE...\n"
                         "       recdump --defaults DIR\n"
                         "       recdump --resave DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string first = argv[1];
    // The options are recognised only as the first argument and take exactly one folder. Anywhere
    // later, "--resave" is treated as the name of a file to print.
    if (first == "--defaults" || first == "--resave") {
        if (argc != 3) {
            return usage();
        }
        const String folder = folderOf(argv[2]);
        const bool ok = first == "--defaults" ? writeDefaults(folder) : resave(folder);
        if (!ok) {
            std::fprintf(stderr, "recdump: could not write every file in %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        // Or-ing keeps the 1 of any file that failed while the remaining files are still printed:
        // results of 0, 1 and 0 end in status 1.
        status |= printFile(argv[i]);
    }
    return status;
}
