#pragma once
// The puzzle editor as the program runs it, without a window: the widget
// tests' application (fake clock, scripted events, fake platform with its
// own file panels, recording renderer, a font of 10 units per byte) over a
// detached asset manager whose groups the world fills with stand-in
// pictures, and the program's own start-up and shutdown around it, so that
// the main menu and the editor are made and wired as in the game. Sets are
// temporary files.
//
// Screens switch through the real screen machine: a switch waits for its
// groups, and settle() delivers them. Coordinates are logical units, which
// in the 800 x 600 window are also pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/ThemeSlots.h"
#include "core/String.h"
#include "editor/PuzzleEditState.h"
#include "editor/PuzzleEditorChangeHandler.h"
#include "editor/PuzzleSetDocument.h"
#include "frontend/MainMenuState.h"
#include "game/Puzzle.h"
#include "program/ProgramEntry.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/UiHarness.h"

using Bytes = std::vector<uint8_t>;

// Counts the document's notifications.
class CountingListener : public PuzzleEditorChangeHandler {
public:
    void puzzleChanged(PuzzleSetDocument*) override { ++calls; }
    int calls = 0;
};

class EditorWorld {
public:
    EditorWorld();
    ~EditorWorld();
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // Starts in the editor, as a click on Edit does from the main menu, and
    // waits until it is entered: an empty set and the size dialog.
    void openEditor();
    // openEditor, then Ok on the dialog: an empty 10 x 7 board.
    void openWithBoard();
    // The application's handler lists, "draw/input/update".
    std::string lists();
    // Delivers every group a waiting switch needs.
    void settle();
    // The program's shutdown, as after the main loop ends; the world does
    // it itself when it goes.
    void shutDown();
    bool inEditor() const { return editor->getDocument() != nullptr; }
    bool inMenu() const { return menu->getPanel() != nullptr; }

    PuzzleSetDocument* doc() const { return editor->getDocument(); }
    SDLApplication* app() { return ui.app(); }

    // The fake platform's pending panel ends with path, or is cancelled.
    void choose(const std::string& path);
    void cancelPanel();
    // "open ..." and "save ..." requests of the fake platform so far.
    int panelsRequested();
    // Runs the handler of the editor bar's item with this title.
    void runMenuItem(const char* title);

    // Clicks at (x, y) with one button (1 left, 2 right, 3 middle).
    void clickAt(int x, int y, int button = 1);
    // How often a fresh frame shows text in black (a dialog's title once).
    int shownTexts(const std::string& text);
    // Closes every message box still open.
    void closeBoxes();

    std::string file(const std::string& name) const { return temp.file(name); }

    UiApp ui;
    AssetManager assets;
    ProgramRun run;
    // The run's; null after shutDown.
    MainMenuState* menu = nullptr;
    PuzzleEditState* editor = nullptr;
    // The handler lists before start-up, "draw/input/update".
    std::string emptyLists;
    ScratchFolder temp;

private:
    uint32_t m_playableModes;
};

// A puzzle of rows x columns whose cells run through kinds 0 to 12.
Puzzle puzzleOf(const std::string& name, int32_t rows, int32_t columns, int32_t danger = 7,
                int32_t shots = 500);
// The file of count such puzzles, named P1, P2, ...
Bytes setFile(int32_t count, int32_t rows = 5, int32_t columns = 3);
// Everything a player can see of the document, as one line: count, index,
// rows, columns, name, danger, saved flag, file name, the open board's
// cells and every stored record.
std::string describe(const PuzzleSetDocument& doc);
// One stored record: "name RxC dD sS cells".
std::string describe(const Puzzle& puzzle);
