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

namespace records_test {
class RecordsFakeApplication;
}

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
    int32_t values[15] = {0, 0, 1, 0, 1, 0, 0, 1, 1, 100, 1, 1, 25, 50, 0};
    uint8_t reserved[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::string name;
    int32_t afterName = 0;
    std::vector<PieceEntry> pieces = {
        {"Themes/default/Images/bloops_default.png", 1},
        {"Themes/default/Images/bloops_default2.png", 0},
        {"Themes/default/Images/original_bloops.png", 0},
    };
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

// Rows are numbered in the order they were added; every call is logged in order.
class RecordingFrontEnd : public PreferencesFrontEnd {
public:
    std::unique_ptr<PreferencesDialog> buildDialog(Preferences& store) override;
    void addPieceSetRow(Preferences&, PrefBloopItem* set) override {
        m_log.push_back("addPieceSetRow " + std::string(set->getName().c_str()));
    }
    void removeSelectedPieceSetRow(Preferences&) override {
        m_log.push_back("removeSelectedPieceSetRow");
    }
    // Rows are numbered in the order they were added.
    int addPuzzleSetRow(Preferences&, const String& name) override {
        m_rowNames.push_back(name.c_str());
        return static_cast<int>(m_rowNames.size() - 1);
    }
    int selectedPuzzleRow(Preferences&) override { return m_selectedRow; }
    String soundPageMusicTitle(Preferences& store) override {
        return m_soundTitle.empty() ? store.getMusicTitle() : String(m_soundTitle.c_str());
    }
    void refreshMusicLabel() override { m_log.push_back("refreshMusicLabel"); }
    void showMessage(Application*, const String& title, const String& text) override {
        m_messages.push_back(std::string(title.c_str()) + ": " + text.c_str());
    }
    UpdateHandler* makeController(Preferences&) override { return nullptr; }

    std::vector<std::string> m_log;
    std::vector<std::string> m_rowNames;
    std::vector<std::string> m_messages;
    int m_selectedRow = -1;
    std::string m_soundTitle;
    // Puzzle sets the built dialog files through the store, as the page does.
    std::vector<std::pair<std::string, bool>> m_dialogPuzzleSets;
    int m_dialogsAlive = 0;
    // When set, the dialog's handlers are named in its log.
    records_test::RecordsFakeApplication* m_app = nullptr;
};

// The values of a store that read no file, by key.
const int32_t kDefaults[15] = {0, 0, 1, 0, 1, 0, 0, 1, 1, 100, 1, 1, 25, 50, 0};

} // namespace prefs_test
