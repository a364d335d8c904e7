#pragma once
// The settings store, the one settings object of the program. The application
// creates and owns it and hands it out through Application::getPreferences.
// It holds fifteen integer preferences addressed by key 0..14 (PrefKey), each
// with a current value and an edited value (the working copy of the
// preferences dialog); the piece-set, background and puzzle-set lists with the
// selected piece set and the current puzzle set; the music choice; the name
// last entered for a high score; and the current screen. The preferences
// dialog, its widgets and its rows are the front end's (PreferencesFrontEnd),
// to which the store hands its dialog calls on. It reads "PrefSaver.dat" when
// constructed and writes it only when the dialog is closed with OK.

#include "core/HashMap.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "settings/ImageInfoPref.h"
#include "settings/PrefBloopItem.h"
#include "settings/PuzzleSetInfo.h"

#include <cstdint>
#include <functional>
#include <vector>

class Application;
class Font;
class GameState;
class PreferencesFrontEnd;
struct PrefSaverFile;

// The preference keys; every value is a signed 32-bit integer, switches are
// 1 for on and 0 for off.
enum PrefKey : int {
    kPrefStatsReminder = 0, // after OK, remind that a statistics set is in use
    kPrefWarnCheesy = 1,    // warn when the settings make scores cheesy
    kPrefChildAimer = 2,    // the aimer at Child difficulty
    kPrefAimerAlways = 3,   // the aimer at every difficulty (cheesy)
    kPrefGearLink = 4,      // the gear-page link on the main menu
    kPrefPleaseSound = 5,   // the please sound at start-up
    kPrefGongSound = 6,     // the gong when the last piece of a kind is gone
    kPrefUnused7 = 7,       // kept and saved, nothing reads it
    kPrefDangerFlash = 8,   // the danger sign flashes with a full danger bar
    kPrefMagicChance = 9,   // magic-piece chance in 1/10000; 101 or more is cheesy
    kPrefMusicOn = 10,
    kPrefEffectsOn = 11,
    kPrefMusicVolume = 12,   // percent
    kPrefEffectsVolume = 13, // percent
    kPrefOriginalSounds = 14 // the alternative set of piece sounds
};

class Preferences {
public:
    static constexpr int kKeyCount = 15;
    static constexpr int kMusicCount = 7;

    // Whether a user file (custom piece set, imported background, user puzzle
    // set) still exists; the default is a stat for a regular file.
    using FileExistsCheck = std::function<bool(const String& path)>;
    // Wall-clock seconds, the seed of the random choices.
    using SecondsClock = std::function<uint32_t()>;

    // Reads "PrefSaver.dat" from the support folder. Calls nothing on app.
    explicit Preferences(Application* app);
    // Reads "PrefSaver.dat" from folder (ending in "/"), and saves there.
    Preferences(Application* app, const String& folder, FileExistsCheck fileExists = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Start-up effects of the loaded values: the dialog font, the music and
    // effect switches and volumes (clamped to 0..100) handed to the sound
    // player, the rotation list and the cheesy flag.
    void init();

    // --- values
    int32_t getValue(int key) const { return m_values[key]; }
    // The built-in value of a key, as a fresh store holds it.
    static int32_t defaultValue(int key);
    // Sets the current value at once, outside the dialog's edited copy.
    void setValue(int key, int32_t value) { m_values[key] = value; }
    int32_t getEditedValue(int key) const { return m_edited[key]; }
    void setEditedValue(int key, int32_t value) { m_edited[key] = value; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    bool isDirty() const { return m_dirty; }
    bool isCheesy() const { return m_cheesy; }
    bool areDefaultsInUse() const { return m_defaultsInUse; }

    // --- the dialog (run by the front end; each call is handed on to it, none without one)
    // "VeraBd.ttf" at 12 points, loaded by init; null before, or without a renderer.
    Font* getDialogFont() const { return m_font.get(); }
    void setFrontEnd(PreferencesFrontEnd* frontEnd) { m_frontEnd = frontEnd; }
    PreferencesFrontEnd* getFrontEnd() const { return m_frontEnd; }
    void openDialog();
    // Opens the dialog when it is closed, then selects the tab of that caption.
    void openDialogAtTab(const String& caption);
    bool isDialogOpen() const;
    // Adds the controller as update handler; it applies (when dirty) and
    // closes the dialog on the next pass of the main loop.
    void scheduleClose();
    void closeDialog();
    // The edits of an opening dialog: before its widgets are built, the first
    // dialog over the built-in defaults lists the built-in backgrounds afresh;
    // once they are, the edited copy starts from the current values and the
    // defaults are no longer in use.
    void prepareEdits();
    void beginEdits();
    // The commit of an accepted dialog (run by the controller when dirty).
    void commitEdits();

    // --- screens
    void setCurrentState(GameState* state) { m_currentState = state; }
    GameState* getCurrentState() const { return m_currentState; }
    Application* getApplication() const { return m_app; }

    // --- high-score name
    String getHighScoreName() const { return m_highScoreName; }
    void setHighScoreName(const String& name) { m_highScoreName = name; }

    // --- music
    String getMusicTitle() const { return m_musicTitle; }
    int32_t getMusicIndex() const { return m_musicIndex; }
    // Next title, wrapping from 6 ("Wexed Forest") to 0 ("Random").
    void nextMusicChoice();
    String getMusicPath();
    // "Random" draws one of the six tracks; an unknown title gives "".
    String musicPathForTitle(const String& title);
    String randomMusicPath() const;
    void setSecondsClock(SecondsClock clock) { m_seconds = std::move(clock); }
    // The seconds clock's reading: time(NULL) unless one was set.
    uint32_t seconds() const;

    // --- backgrounds
    void addBackground(const String& path, bool enabled, bool imported);
    // The store takes its own reference.
    void appendBackground(ImageInfoPref* entry);
    // Removes the first entry with that path from the list and the rotation.
    void removeBackground(const String& path);
    std::vector<RefPtr<ImageInfoPref>>& getBackgrounds() { return m_backgrounds; }
    const std::vector<RefPtr<ImageInfoPref>>& getRotation() const { return m_rotation; }
    void addBuiltInBackgrounds();
    // One enabled background at random, or blank_64 from the package when none
    // is enabled. Always returns 1.
    int randomBackground(String& path, bool& imported) const;

    // --- piece sets
    // A new removable entry appended; borrowed from the list.
    PrefBloopItem* addBloopSet(const String& path, bool builtInImage);
    PrefBloopItem* addDefaultBloopSet(const String& path);
    void addBloopSetRow(PrefBloopItem* set);
    void removeSelectedBloopSet();
    void setSelectedBloopSet(PrefBloopItem* set) { m_selectedSet = set; }
    PrefBloopItem* getSelectedBloopSet() const { return m_selectedSet.get(); }
    std::vector<RefPtr<PrefBloopItem>> getBloopSets() const { return m_pieceSets; }

    // --- puzzle sets
    // Lists a new entry for the open dialog and adds its row to the "Puzzle"
    // page; returns the row's number there (-1 without a front end or page).
    int addPuzzleSet(const String& path, bool builtIn);
    std::vector<RefPtr<PuzzleSetInfo>> getPuzzleSets() const { return m_puzzleSets; }
    // Never null after construction.
    PuzzleSetInfo* getCurrentPuzzleSet() const { return m_currentPuzzleSet.get(); }
    // The set Puzzle mode plays from now on (null is ignored); a set not on
    // the list joins it, so that the settings file names it as current.
    void setCurrentPuzzleSet(PuzzleSetInfo* set);
    void buildBuiltInPuzzleSets();
    // Text after the last '/' or '\' up to the last '.' after it.
    static String puzzleBaseName(const String& path);

    // --- the file
    void load();
    // Writes "PrefSaver.dat"; false when it could not be written (the old
    // file then stays as it was).
    bool save() const;
    std::vector<uint8_t> serialize() const;
    // Replaces everything the file holds (values, reserved bytes, name, piece
    // sets, music choice and lists) with what the parsed file gives, as load
    // does; a foreign or missing file gives the built-in defaults.
    void apply(const PrefSaverFile& file);
    bool fileExists(const String& path) const;

private:
    void setDefaults();
    void loadDefaults();
    void resetFileState();
    void rebuildRotation();
    void ensureCurrentPuzzleSet();
    // The steps of apply, each over one list of the file.
    void applyPieceSets(const PrefSaverFile& file);
    void applyBackgrounds(const PrefSaverFile& file);
    void applyPuzzleSets(const PrefSaverFile& file);

    Application* m_app;
    PreferencesFrontEnd* m_frontEnd = nullptr;
    GameState* m_currentState = nullptr;
    PrefBloopItem* m_defaultSets[3] = {nullptr, nullptr, nullptr};
    RefPtr<Font> m_font;
    RefPtr<PrefBloopItem> m_selectedSet;
    int32_t m_values[kKeyCount];
    int32_t m_edited[kKeyCount];
    std::vector<RefPtr<ImageInfoPref>> m_backgrounds;
    HashMap<String, RefPtr<PuzzleSetInfo>> m_puzzleByName;
    HashMap<String, String> m_musicPaths;
    std::vector<RefPtr<PuzzleSetInfo>> m_puzzleSets;
    bool m_dirty = false;
    bool m_defaultsInUse = true;
    bool m_cheesy = false;
    int32_t m_musicIndex = 0;
    RefPtr<PuzzleSetInfo> m_currentPuzzleSet;
    std::vector<RefPtr<PrefBloopItem>> m_pieceSets;
    String m_musicTitle;
    std::vector<RefPtr<ImageInfoPref>> m_rotation;
    uint8_t m_reserved[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    String m_highScoreName;
    String m_folder;
    FileExistsCheck m_fileExists;
    SecondsClock m_seconds;
};
