/*
 * Keeps the program's settings in memory and moves them between the settings file, the dialog's
 * working copy and the sound player. Construction fills in defaults, then replaces them with
 * whatever the parsed file yields. init later pushes the loaded values out to the font, the sound
 * player and the background rotation. A dialog works on m_edited, and commitEdits copies that
 * back, rebuilds what depends on it and takes the puzzle and music choices from the front end.
 * Selected and current entries are known by pointer, not by path, so they must be the same objects
 * as those in the lists for serialize to mark them.
 */
#include "settings/Preferences.h"

#include "app/Application.h"
#include "app/GameState.h"
#include "app/ScreenIds.h"
#include "core/ByteWriter.h"
#include "core/MersenneTwister.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "records/ProfileList.h"
#include "records/UserFile.h"
#include "settings/BuiltInContent.h"
#include "settings/PrefSaverFile.h"
#include "settings/PreferencesFrontEnd.h"
#include "sound/SoundPlayer.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

namespace {

const char kFileName[] = "PrefSaver.dat";
// Written as exactly five bytes, without the terminating zero.
const char kMagic[] = "PRF23";
// The one title that musicPathForTitle answers with a draw instead of a lookup.
const char kRandomTitle[] = "Random";
const char kDialogFont[] = "VeraBd.ttf";
const int kDialogFontSize = 12;

// Indexed by PrefKey, so the order must follow the enum. Key 9 (magic chance) starts at 100, one
// below the cheesy limit of 101, and key 3 (aimer always) at 0, so a fresh store is not cheesy.
// Music volume starts at 25 and effects volume at 50.
const int32_t kDefaultValues[Preferences::kKeyCount] = {0, 0,   1, 0, 1,  0,  0, 1,
                                                        1, 100, 1, 1, 25, 50, 0};

const char kWarningTitle[] = "Warning";
const char kStatsAndCheesy[] = "You are using a player statistics set and your current preference "
                               "settings will earn you a cheesy score.  ";
const char kStatsOnly[] = "You are using a player statistics set.  All scores will be recorded in "
                          "this set until changed.  ";
const char kCheesyOnly[] = "Your current preference settings will earn you a cheesy score.  ";

// Tolerates null because no screen is set until setCurrentState is called.
bool isScreen(GameState* state, int id) {
    return state != nullptr && state->getId() == id;
}

// Either condition is enough. A magic chance of 100 passes as normal and 101 does not; the aimer
// switch counts only when it is exactly 1.
bool cheesySettings(const int32_t* values) {
    return values[kPrefAimerAlways] == 1 || values[kPrefMagicChance] >= 101;
}

// Values come from the file without a range check, so the clamp happens here: 25 gives 0.25, 130
// gives 1.0 and -5 gives 0.0. Dividing by 100.0 rather than 100 keeps the fraction.
float percent(int32_t value) {
    return static_cast<float>(std::min(100, std::max(0, value)) / 100.0);
}

String puzzlePath(const char* name) {
    return String(kPuzzleFolder) + name;
}

// Compares object identity, so another entry with an equal path survives. The list may hold the
// last reference, so the caller keeps its own while this runs.
template <class T> void removeAll(std::vector<RefPtr<T>>& list, const T* entry) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const RefPtr<T>& held) { return held.get() == entry; }),
               list.end());
}

// An empty path is refused before stat is called. Directories do not count, but a symbolic link to
// a regular file does, since stat follows links.
bool regularFileExists(const String& path) {
    struct stat info;
    return path.length() > 0 && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

Preferences::Preferences(Application* app) : Preferences(app, defaultUserFolder()) {}

Preferences::Preferences(Application* app, const String& folder, FileExistsCheck fileExists)
    : m_app(app), m_folder(folder), m_fileExists(std::move(fileExists)) {
    // The order matters: load trims the piece sets to the built-in ones and selects the first
    // through m_defaultSets, which setDefaults fills. m_fileExists is already set by the
    // initializer list, as load consults it for user files. The edited copy comes last so that it
    // mirrors the loaded values even before a dialog opens.
    setDefaults();
    load();
    std::copy(m_values, m_values + kKeyCount, m_edited);
}

Preferences::~Preferences() {
    // The front end is borrowed, so one that is still set must be alive at this point. The widgets
    // go while the store's lists still exist, because members are destroyed only after this body.
    if (m_frontEnd != nullptr) {
        m_frontEnd->releaseDialogWidgets();
    }
}

int32_t Preferences::defaultValue(int key) {
    // The key is not checked; it must lie in 0..14, as for the inline value accessors.
    return kDefaultValues[key];
}

// Runs once, from the constructor. It appends the built-in piece sets, so a second run would list
// them twice.
void Preferences::setDefaults() {
    std::copy(kDefaultValues, kDefaultValues + kKeyCount, m_values);
    for (size_t i = 0; i < kBuiltInPieceSetCount; ++i) {
        // m_defaultSets holds bare pointers that stay valid because m_pieceSets owns the objects
        // and keeps these entries for good.
        m_defaultSets[i] = addDefaultBloopSet(String(kBuiltInPieceSetPaths[i]));
        // Barring removal keeps the built-in sets at the front of the list, where applyPieceSets
        // and resetFileState find them by position.
        m_defaultSets[i]->setRemovable(false);
    }
    m_selectedSet = m_defaultSets[0];
    for (const BuiltInMusicTrack& track : kMusicTracks) {
        // Filled here only; resetFileState leaves this map alone, so title lookups still work
        // after another load.
        m_musicPaths[String(track.m_title)] = String(track.m_path);
    }
    m_musicTitle = String(kRandomTitle);
    m_dirty = false;
    m_defaultsInUse = true;
    m_currentPuzzleSet = nullptr;
    m_cheesy = false;
    m_musicIndex = 0;
    std::fill(m_reserved, m_reserved + sizeof m_reserved, 0);
}

void Preferences::init() {
    Graphics* const graphics = m_app != nullptr ? m_app->getGraphics() : nullptr;
    if (graphics != nullptr) {
        m_font = RefPtr<Font>::adopt(graphics->getFont(String(kDialogFont), kDialogFontSize));
    }
    if (SoundPlayer* sound = m_app != nullptr ? m_app->getSoundPlayer() : nullptr) {
        // Only the value 1 switches sound on; any other stored number counts as off.
        sound->setMusicEnabled(m_values[kPrefMusicOn] == 1);
        sound->setEffectsEnabled(m_values[kPrefEffectsOn] == 1);
        sound->setMusicVolume(percent(m_values[kPrefMusicVolume]));
        sound->setEffectsVolume(percent(m_values[kPrefEffectsVolume]));
    }
    // Loading only clears the rotation. Until this call randomBackground has nothing to draw from
    // and gives the blank background.
    rebuildRotation();
    // This step can only raise the flag, which setDefaults left false; commitEdits assigns it both
    // ways.
    if (cheesySettings(m_values)) {
        m_cheesy = true;
    }
}

// ---------------------------------------------------------------- dialog

void Preferences::openDialog() {
    if (m_frontEnd != nullptr) {
        m_frontEnd->openDialog(*this);
    }
}

void Preferences::openDialogAtTab(const String& caption) {
    if (m_frontEnd != nullptr) {
        m_frontEnd->openDialogAtTab(*this, caption);
    }
}

bool Preferences::isDialogOpen() const {
    return m_frontEnd != nullptr && m_frontEnd->isDialogOpen();
}

void Preferences::scheduleClose() {
    if (m_frontEnd != nullptr) {
        m_frontEnd->scheduleClose(*this);
    }
}

void Preferences::closeDialog() {
    if (m_frontEnd != nullptr) {
        m_frontEnd->closeDialog(*this);
    }
}

void Preferences::prepareEdits() {
    if (m_defaultsInUse) {
        // loadDefaults has already listed the built-in backgrounds and addBuiltInBackgrounds only
        // appends, so without the clear each would appear twice.
        m_backgrounds.clear();
        addBuiltInBackgrounds();
        m_cheesy = false;
    }
}

// Overwrites the whole edited copy, so edits left over from a dialog that was not committed do not
// reappear. Clearing m_defaultsInUse also turns prepareEdits into a no-op until a load falls back
// to the defaults again.
void Preferences::beginEdits() {
    m_defaultsInUse = false;
    std::copy(m_values, m_values + kKeyCount, m_edited);
}

void Preferences::commitEdits() {
    // The values must be copied first, since the cheesy flag below is computed from m_values.
    // Without a front end the commit ends after the rotation is rebuilt. Nothing is written to
    // disk here; save is a separate call.
    std::copy(m_edited, m_edited + kKeyCount, m_values);
    m_cheesy = cheesySettings(m_values);
    rebuildRotation();
    if (m_frontEnd == nullptr) {
        return;
    }

    const std::vector<DialogPuzzleSet>& dialogSets = m_frontEnd->getDialogPuzzleSets();
    // Clearing the list does not destroy the current set, because m_currentPuzzleSet holds its own
    // reference. The comparison by path further down relies on that.
    m_puzzleSets.clear();
    for (const DialogPuzzleSet& set : dialogSets) {
        m_puzzleSets.push_back(set.entry);
    }
    // The selected row's own entry: two sets may share a base name, and a
    // name would pick whichever was listed last.
    const int row = m_frontEnd->selectedPuzzleRow(*this);
    for (const DialogPuzzleSet& set : dialogSets) {
        if (row >= 0 && set.row == row) {
            setCurrentPuzzleSet(set.entry.get());
            break;
        }
        // No row chosen: the current set stays, as the dialog's own entry for
        // it, so that the file still marks it current.
        if (row < 0 && m_currentPuzzleSet &&
            set.entry->getPath() == m_currentPuzzleSet->getPath() &&
            set.entry->isBuiltIn() == m_currentPuzzleSet->isBuiltIn()) {
            setCurrentPuzzleSet(set.entry.get());
            break;
        }
    }
    m_musicTitle = m_frontEnd->soundPageMusicTitle(*this);
    if (isScreen(m_currentState, ScreenIds::kMainMenu)) {
        m_frontEnd->refreshMusicLabel();
    }

    // Picks at most one message, using the flag and switches just committed. With a statistics
    // set, a magic chance of 150 and both switches on, the combined text is shown; with the
    // reminder off, only the cheesy text; with the cheesy warning off, only the statistics text.
    // Without a statistics set the reminder switch has no effect.
    const bool warn = m_values[kPrefWarnCheesy] == 1;
    const bool reminder = m_values[kPrefStatsReminder] == 1;
    const bool cheesyWarn = m_cheesy && warn;
    const bool statistics = ProfileList::instance()->getCurrent() != nullptr;
    const char* text = nullptr;
    if (statistics) {
        if (cheesyWarn) {
            text = reminder ? kStatsAndCheesy : kCheesyOnly;
        } else if (reminder) {
            text = kStatsOnly;
        }
    } else if (cheesyWarn) {
        text = kCheesyOnly;
    }
    if (text != nullptr) {
        m_frontEnd->showMessage(m_app, String(kWarningTitle), String(text));
    }
}

// ---------------------------------------------------------------- music

void Preferences::nextMusicChoice() {
    // Index 6 gives 7 >= 7 and wraps to 0; a negative index also restarts at 0. The title is set
    // from the same index so the two agree.
    m_musicIndex = m_musicIndex + 1 >= kMusicCount || m_musicIndex < 0 ? 0 : m_musicIndex + 1;
    m_musicTitle = String(kMusicTracks[m_musicIndex].m_title);
}

String Preferences::getMusicPath() {
    return musicPathForTitle(m_musicTitle);
}

String Preferences::musicPathForTitle(const String& title) {
    // Tested before the lookup because m_musicPaths has an entry for every row of kMusicTracks,
    // the first one included, and that would be returned instead of a draw.
    if (title == String(kRandomTitle)) {
        return randomMusicPath();
    }
    return m_musicPaths[title];
}

String Preferences::randomMusicPath() const {
    MersenneTwister random(seconds());
    // The draw is held to 0..5 and shifted by one to give rows 1..6, skipping row 0, the "Random"
    // entry itself. The generator is seeded afresh on each call, so two calls within the same
    // second pick the same track.
    const int32_t r = std::min(5, std::max(0, random.nextInt(6)));
    return String(kMusicTracks[1 + r].m_path);
}

uint32_t Preferences::seconds() const {
    if (m_seconds) {
        return m_seconds();
    }
    return static_cast<uint32_t>(std::time(nullptr));
}

// ---------------------------------------------------------------- backgrounds

void Preferences::addBackground(const String& path, bool enabled, bool imported) {
    // Appends without looking for duplicates and leaves the rotation as it was; a new entry can be
    // drawn only after rebuildRotation.
    m_backgrounds.push_back(
        RefPtr<ImageInfoPref>::adopt(new ImageInfoPref(path, enabled, imported)));
}

void Preferences::appendBackground(ImageInfoPref* entry) {
    if (entry != nullptr) {
        m_backgrounds.push_back(RefPtr<ImageInfoPref>(entry));
    }
}

void Preferences::removeBackground(const String& path) {
    auto found =
        std::find_if(m_backgrounds.begin(), m_backgrounds.end(),
                     [&](const RefPtr<ImageInfoPref>& entry) { return entry->getPath() == path; });
    if (found == m_backgrounds.end()) {
        return;
    }
    // Held while both lists drop it. The rotation loses it too, or a game
    // that removes a background which fails to load would draw it again.
    const RefPtr<ImageInfoPref> entry = *found;
    // The search goes by path but the removal by pointer, so a second entry with the same path
    // stays in both lists.
    removeAll(m_backgrounds, entry.get());
    removeAll(m_rotation, entry.get());
}

void Preferences::addBuiltInBackgrounds() {
    for (const char* path : kBuiltInBackgroundPaths) {
        addBackground(String(path), true, false);
    }
}

int Preferences::randomBackground(String& path, bool& imported) const {
    const uint32_t count = static_cast<uint32_t>(m_rotation.size());
    MersenneTwister random(seconds());
    const int32_t r = random.nextInt(count);
    if (count == 0) {
        path = String(kBlankBackgroundPath);
        imported = false;
        return 1;
    }
    // The count is at least 1 here, so count - 1 cannot wrap. With three entries the position
    // stays within 0..2, whatever the generator returned.
    const size_t position = std::min<size_t>(count - 1, static_cast<size_t>(std::max(0, r)));
    path = m_rotation[position]->getPath();
    imported = m_rotation[position]->isImported();
    return 1;
}

// The rotation shares its entries with m_backgrounds but is a snapshot of which were enabled.
// Switching an entry on or off later takes effect only at the next rebuild.
void Preferences::rebuildRotation() {
    m_rotation.clear();
    for (const RefPtr<ImageInfoPref>& entry : m_backgrounds) {
        if (entry->isEnabled()) {
            m_rotation.push_back(entry);
        }
    }
}

// ---------------------------------------------------------------- piece sets

PrefBloopItem* Preferences::addBloopSet(const String& path, bool builtInImage) {
    m_pieceSets.push_back(RefPtr<PrefBloopItem>::adopt(new PrefBloopItem(path, builtInImage)));
    // The pointer stays valid when the vector grows, since only the references move, not the
    // object. It lasts as long as someone holds a reference.
    return m_pieceSets.back().get();
}

PrefBloopItem* Preferences::addDefaultBloopSet(const String& path) {
    return addBloopSet(path, true);
}

void Preferences::addBloopSetRow(PrefBloopItem* set) {
    if (m_frontEnd != nullptr) {
        m_frontEnd->addPieceSetRow(*this, set);
    }
}

void Preferences::removeSelectedBloopSet() {
    if (!m_selectedSet) {
        return;
    }
    // The refusal holds with or without a front end; only the message depends on one.
    if (!m_selectedSet->isRemovable()) {
        if (m_frontEnd != nullptr) {
            m_frontEnd->showMessage(m_app, String("Custom Bloop"),
                                    String("You cannot remove the default bloop sets.  "));
        }
        return;
    }
    if (m_frontEnd != nullptr) {
        // The front end receives only the store, so it must run while m_selectedSet still names
        // the set being removed.
        m_frontEnd->removeSelectedPieceSetRow(*this);
    }
    const RefPtr<PrefBloopItem> removed = m_selectedSet;
    removeAll(m_pieceSets, removed.get());
    // Falls back to the first entry, which is a built-in set because those cannot be removed.
    m_selectedSet = m_pieceSets.empty() ? nullptr : m_pieceSets.front().get();
}

// ---------------------------------------------------------------- puzzle sets

String Preferences::puzzleBaseName(const String& path) {
    // Either separator counts, whichever comes later. For "puzzles/My.Set.puz" the slash is at 7,
    // the file part is "My.Set.puz", its last dot is at 6 and the result is "My.Set". Without a
    // separator the start is 0. Cutting the folder off first keeps a dot in a folder name from
    // ending the text, and ".puz" alone gives an empty name.
    const int32_t slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const uint32_t start = static_cast<uint32_t>(slash + 1);
    const String file = path.substring(start);
    const int32_t dot = file.lastIndexOf('.');
    return dot < 0 ? file : file.substring(0, static_cast<uint32_t>(dot));
}

int Preferences::addPuzzleSet(const String& path, bool builtIn) {
    return m_frontEnd != nullptr ? m_frontEnd->addPuzzleSet(*this, path, builtIn) : -1;
}

void Preferences::setCurrentPuzzleSet(PuzzleSetInfo* set) {
    if (set == nullptr) {
        return;
    }
    // Looks for this very object, not an equal path, because serialize marks the current set by
    // comparing pointers.
    const bool listed =
        std::any_of(m_puzzleSets.begin(), m_puzzleSets.end(),
                    [set](const RefPtr<PuzzleSetInfo>& entry) { return entry.get() == set; });
    if (!listed) {
        m_puzzleSets.push_back(RefPtr<PuzzleSetInfo>(set));
    }
    m_currentPuzzleSet = set;
}

// Appends to whatever is listed and makes the default set current. The map is keyed by the full
// path including the puzzle folder, not by the bare name.
void Preferences::buildBuiltInPuzzleSets() {
    for (const char* name : kBuiltInPuzzleSetNames) {
        const String path = puzzlePath(name);
        const RefPtr<PuzzleSetInfo> entry =
            RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(path, true));
        m_puzzleByName[path] = entry;
        m_puzzleSets.push_back(entry);
    }
    if (RefPtr<PuzzleSetInfo>* entry =
            m_puzzleByName.find(puzzlePath(kBuiltInPuzzleSetNames[kDefaultPuzzleSetIndex]))) {
        m_currentPuzzleSet = *entry;
    }
}

// Does nothing when a current set exists, so apply can call it last on both of its paths.
void Preferences::ensureCurrentPuzzleSet() {
    if (m_currentPuzzleSet) {
        return;
    }
    // Puzzle mode needs a set: the listed default, else the first listed set,
    // else the built-in default, added to the list.
    const String defaultPath = puzzlePath(kBuiltInPuzzleSetNames[kDefaultPuzzleSetIndex]);
    for (const RefPtr<PuzzleSetInfo>& entry : m_puzzleSets) {
        if (entry->getPath() == defaultPath) {
            m_currentPuzzleSet = entry;
            return;
        }
    }
    if (!m_puzzleSets.empty()) {
        m_currentPuzzleSet = m_puzzleSets.front();
        return;
    }
    const RefPtr<PuzzleSetInfo> entry =
        RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(defaultPath, true));
    m_puzzleByName[defaultPath] = entry;
    m_puzzleSets.push_back(entry);
    m_currentPuzzleSet = entry;
}

// ---------------------------------------------------------------- the file

bool Preferences::fileExists(const String& path) const {
    // A check passed to the constructor replaces the disk test entirely.
    return m_fileExists ? m_fileExists(path) : regularFileExists(path);
}

// Both steps append, so the lists must be empty, as resetFileState leaves them. Piece sets are
// absent here because the built-in ones survive the reset.
void Preferences::loadDefaults() {
    addBuiltInBackgrounds();
    buildBuiltInPuzzleSets();
}

void Preferences::load() {
    const String path = userFilePath(m_folder, kFileName);
    const UserFileData data = readUserFile(path);
    // A missing file becomes a default PrefSaverFile, whose headerRead is false, so apply takes
    // the same route as for a foreign file.
    const PrefSaverFile file = data.present ? parsePrefSaver(data.bytes) : PrefSaverFile();
    if (data.present) {
        // Called with the raw data and the parse status before the content is applied, and only
        // when there was a file.
        keepDamagedCopy(path, data, file.status);
    }
    apply(file);
}

// Resets what the file supplies, so that a second load does not add to the first. The edited
// values, the dirty flag and the cheesy flag are left as they are.
void Preferences::resetFileState() {
    std::copy(kDefaultValues, kDefaultValues + kKeyCount, m_values);
    std::fill(m_reserved, m_reserved + sizeof m_reserved, 0);
    m_highScoreName = String();
    // Drops the custom sets and keeps the built-in ones at the front as the same objects, so the
    // pointers in m_defaultSets remain valid.
    m_pieceSets.resize(kBuiltInPieceSetCount);
    m_selectedSet = m_defaultSets[0];
    m_musicIndex = 0;
    m_musicTitle = String(kRandomTitle);
    m_backgrounds.clear();
    m_rotation.clear();
    m_puzzleSets.clear();
    m_puzzleByName.clear();
    m_currentPuzzleSet = nullptr;
    m_defaultsInUse = true;
}

void Preferences::apply(const PrefSaverFile& file) {
    resetFileState();
    // Without a header no other part of the parsed file is looked at, and m_defaultsInUse stays
    // true from the reset.
    if (!file.headerRead) {
        loadDefaults();
        ensureCurrentPuzzleSet();
        return;
    }
    std::copy(file.values, file.values + kKeyCount, m_values);
    std::copy(file.reserved, file.reserved + sizeof m_reserved, m_reserved);
    if (file.nameRead) {
        m_highScoreName = file.name;
    }
    applyPieceSets(file);
    if (file.musicRead) {
        // The file stores only the index. One outside 0..6, such as 7 or -1, becomes 0, which
        // keeps the table access below in range; the title is then derived from it.
        m_musicIndex = file.musicIndex >= 0 && file.musicIndex < kMusicCount ? file.musicIndex : 0;
        m_musicTitle = String(kMusicTracks[m_musicIndex].m_title);
    }
    applyBackgrounds(file);
    applyPuzzleSets(file);
    ensureCurrentPuzzleSet();
    m_defaultsInUse = false;
}

void Preferences::applyPieceSets(const PrefSaverFile& file) {
    // The first three entries are the built-in sets, known by position; the
    // first is selected already.
    for (size_t i = 1; i < file.pieceSets.size(); ++i) {
        const PrefSaverPieceSet& stored = file.pieceSets[i];
        if (i < kBuiltInPieceSetCount) {
            if (stored.selected == 1) {
                m_selectedSet = m_defaultSets[i];
            }
            continue;
        }
        // A custom set whose file is gone is skipped, even if it was marked selected; the
        // selection made so far then stands. When several entries are marked, the last one kept
        // wins.
        if (!fileExists(stored.name)) {
            continue;
        }
        PrefBloopItem* set = addBloopSet(stored.name, false);
        if (stored.selected == 1) {
            m_selectedSet = set;
        }
    }
}

void Preferences::applyBackgrounds(const PrefSaverFile& file) {
    if (file.backgroundsReached) {
        for (const PrefSaverBackground& stored : file.backgrounds) {
            // Only imported images are checked on disk; built-in entries are kept as listed.
            if (stored.imported != 0 && !fileExists(stored.path)) {
                continue;
            }
            addBackground(stored.path, stored.enabled != 0, stored.imported != 0);
        }
    }
    // A complete list is taken as it is, even an empty one. A list that was never reached falls
    // through and receives all the built-in entries.
    if (file.backgroundsWhole) {
        return;
    }
    // A cut list keeps what it held and regains the built-in entries it lacks.
    for (const char* builtIn : kBuiltInBackgroundPaths) {
        const String path(builtIn);
        const bool listed = std::any_of(m_backgrounds.begin(), m_backgrounds.end(),
                                        [&](const RefPtr<ImageInfoPref>& entry) {
                                            // An imported image with the same path does not stand
                                            // in for the built-in entry.
                                            return !entry->isImported() && entry->getPath() == path;
                                        });
        if (!listed) {
            addBackground(path, true, false);
        }
    }
}

void Preferences::applyPuzzleSets(const PrefSaverFile& file) {
    if (file.puzzleSetsReached) {
        for (const PrefSaverPuzzleSet& stored : file.puzzleSets) {
            const bool builtIn = stored.builtIn == 1;
            // If the set marked current is dropped here, ensureCurrentPuzzleSet chooses another
            // one afterwards.
            if (!builtIn && !fileExists(stored.path)) {
                continue;
            }
            const RefPtr<PuzzleSetInfo> entry =
                RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(stored.path, builtIn));
            // For a repeated path the map keeps the later entry, while the list keeps both.
            m_puzzleByName[stored.path] = entry;
            m_puzzleSets.push_back(entry);
            if (stored.current == 1) {
                m_currentPuzzleSet = entry;
            }
        }
    }
    if (file.puzzleSetsWhole) {
        return;
    }
    // As with the backgrounds, a cut list regains the built-in sets it lacks.
    for (const char* name : kBuiltInPuzzleSetNames) {
        const String path = puzzlePath(name);
        const bool listed = std::any_of(m_puzzleSets.begin(), m_puzzleSets.end(),
                                        [&](const RefPtr<PuzzleSetInfo>& entry) {
                                            return entry->isBuiltIn() && entry->getPath() == path;
                                        });
        if (!listed) {
            const RefPtr<PuzzleSetInfo> entry =
                RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(path, true));
            m_puzzleByName[path] = entry;
            m_puzzleSets.push_back(entry);
        }
    }
}

// The order and width of the writes are the file format, so any change here must be matched in
// parsePrefSaver. Each list is preceded by its count, which is how a reader can tell a cut list
// from a whole one.
std::vector<uint8_t> Preferences::serialize() const {
    ByteWriter writer;
    writer.writeBytes(kMagic, 5);
    for (const int32_t value : m_values) {
        writer.writeInt32(value);
    }
    writer.writeBytes(m_reserved, sizeof m_reserved);
    writer.writeString(m_highScoreName);
    writer.writeInt32(0);
    writer.writeInt32(static_cast<int32_t>(m_pieceSets.size()));
    // The built-in sets must come out first and in their usual order, because applyPieceSets
    // recognises them by position and ignores their stored names.
    for (const RefPtr<PrefBloopItem>& set : m_pieceSets) {
        writer.writeString(set->getName());
        writer.writeInt32(set == m_selectedSet ? 1 : 0);
    }
    writer.writeInt32(m_musicIndex);
    writer.writeInt32(static_cast<int32_t>(m_backgrounds.size()));
    for (const RefPtr<ImageInfoPref>& background : m_backgrounds) {
        writer.writeString(background->getPath());
        writer.writeInt32(background->isEnabled() ? 1 : 0);
        writer.writeInt32(background->isImported() ? 1 : 0);
    }
    writer.writeInt32(static_cast<int32_t>(m_puzzleSets.size()));
    for (const RefPtr<PuzzleSetInfo>& set : m_puzzleSets) {
        writer.writeString(set->getPath());
        writer.writeInt32(set->isBuiltIn() ? 1 : 0);
        // Compares pointers, so of two sets with the same path only the one actually in use is
        // marked.
        writer.writeInt32(set == m_currentPuzzleSet ? 1 : 0);
    }
    return writer.bytes();
}

// Writes m_values, not the edited copy, so uncommitted edits are not stored. The dirty flag is not
// touched.
bool Preferences::save() const {
    return writeUserFile(userFilePath(m_folder, kFileName), serialize());
}
