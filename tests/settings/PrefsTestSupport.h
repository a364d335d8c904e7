/*
 * Builds settings images in memory from plain fields and records what the store asks of its front
 * end. A test changes the fields it cares about, calls bytes() and gets the whole file in the
 * order the fields are declared. RecordingFrontEnd is the other half: most requests become lines
 * in m_log, messages go to m_messages, and queries are answered with fixed or test-supplied
 * values. Keep the member order, the write order in bytes() and the layout the store reads in
 * step, since nothing in the image says where one part ends.
 */
#pragma once
// A builder for "PrefSaver.dat" images and a recording front end for the
// settings store's tests.

#include "core/ByteWriter.h"
#include "core/String.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace prefs_test {

struct PieceEntry {
    std::string name;
    int32_t selected;
};
struct BackgroundEntry {
    std::string path;
    int32_t enabled;
    int32_t imported;
};
struct PuzzleEntry {
    std::string path;
    int32_t builtIn;
    int32_t current;
};

// The parts of one settings file, in file order; the counts default to the
// list sizes but may be set to anything.
struct PrefImage {
    // The same fifteen numbers as kDefaults, so an untouched image and a store that read no file
    // agree; change both together. They take 60 bytes after the five-byte tag.
    int32_t values[15] = {0, 0, 1, 0, 1, 0, 0, 1, 1, 100, 1, 1, 25, 50, 0};
    uint8_t reserved[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::string name;
    int32_t afterName = 0;
    std::vector<PieceEntry> pieces = {
        {"Themes/default/Images/bloops_default.png", 1},
        {"Themes/default/Images/bloops_default2.png", 0},
        {"Themes/default/Images/original_bloops.png", 0},
    };
    // When set, pieceCount is written in place of the list's size while the entries stay as they
    // are, so an image can announce 5 pieces and hold three. The other two lists are written with
    // their real sizes.
    bool pieceCountSet = false;
    int32_t pieceCount = 0;
    int32_t musicIndex = 0;
    std::vector<BackgroundEntry> backgrounds;
    std::vector<PuzzleEntry> puzzles;

    std::vector<uint8_t> bytes() const {
        ByteWriter writer;
        writer.writeBytes("PRF23", 5);
        for (int32_t value : values) {
            writer.writeInt32(value);
        }
        writer.writeBytes(reserved, 8);
        // Passed with its length, so a zero byte inside the name does not cut it short here; the
        // paths below go through c_str() and end at their first zero.
        writer.writeString(String(name.data(), static_cast<uint32_t>(name.size())));
        writer.writeInt32(afterName);
        writer.writeInt32(pieceCountSet ? pieceCount : static_cast<int32_t>(pieces.size()));
        for (const PieceEntry& piece : pieces) {
            writer.writeString(String(piece.name.c_str()));
            writer.writeInt32(piece.selected);
        }
        writer.writeInt32(musicIndex);
        writer.writeInt32(static_cast<int32_t>(backgrounds.size()));
        for (const BackgroundEntry& background : backgrounds) {
            writer.writeString(String(background.path.c_str()));
            writer.writeInt32(background.enabled);
            writer.writeInt32(background.imported);
        }
        writer.writeInt32(static_cast<int32_t>(puzzles.size()));
        for (const PuzzleEntry& puzzle : puzzles) {
            writer.writeString(String(puzzle.path.c_str()));
            writer.writeInt32(puzzle.builtIn);
            writer.writeInt32(puzzle.current);
        }
        return writer.bytes();
    }
};

// The store's side of the seam: its page calls are logged in order, and the dialog calls it
// hands on are logged by name; no dialog opens.
class RecordingFrontEnd : public PreferencesFrontEnd {
public:
    void openDialog(Preferences&) override { m_log.push_back("openDialog"); }
    void openDialogAtTab(Preferences&, const String& caption) override {
        m_log.push_back("openDialogAtTab " + std::string(caption.c_str()));
    }
    bool isDialogOpen() const override { return false; }
    void scheduleClose(Preferences&) override { m_log.push_back("scheduleClose"); }
    void closeDialog(Preferences&) override { m_log.push_back("closeDialog"); }
    void releaseDialogWidgets() override { m_log.push_back("releaseDialogWidgets"); }
    void addPieceSetRow(Preferences&, PrefBloopItem* set) override {
        m_log.push_back("addPieceSetRow " + std::string(set->getName().c_str()));
    }
    void removeSelectedPieceSetRow(Preferences&) override {
        m_log.push_back("removeSelectedPieceSetRow");
    }
    // Logs the path but adds nothing to m_sets, so a test that wants getDialogPuzzleSets() to
    // return rows fills that vector itself.
    int addPuzzleSet(Preferences&, const String& path, bool) override {
        m_log.push_back("addPuzzleSet " + std::string(path.c_str()));
        return -1;
    }
    const std::vector<DialogPuzzleSet>& getDialogPuzzleSets() const override { return m_sets; }
    int selectedPuzzleRow(Preferences&) override { return -1; }
    String soundPageMusicTitle(Preferences& store) override { return store.getMusicTitle(); }
    void refreshMusicLabel() override { m_log.push_back("refreshMusicLabel"); }
    // Kept apart from m_log, so a message does not disturb a comparison of the call order.
    void showMessage(Application*, const String& title, const String& text) override {
        m_messages.push_back(std::string(title.c_str()) + ": " + text.c_str());
    }

    std::vector<std::string> m_log;
    std::vector<std::string> m_messages;
    std::vector<DialogPuzzleSet> m_sets;
};

// The values of a store that read no file, by key.
const int32_t kDefaults[15] = {0, 0, 1, 0, 1, 0, 0, 1, 1, 100, 1, 1, 25, 50, 0};

} // namespace prefs_test
