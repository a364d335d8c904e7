/*
 * Runs the program's real start-up and shutdown inside a fake application and gives tests short
 * steps through it. The constructor fills the theme, adds the puzzle mode to the playable modes,
 * starts the program and settles the first screen switch. From then on a step that changes screens
 * clicks a widget and calls settle(), which plays the part of the asset loader. File panels are
 * answered through the completion and context that the fake platform keeps. The free functions
 * make puzzles and set files, and flatten documents into one line that tests can compare.
 */
#include "tests/editor/EditorHarness.h"
#include "assets/ThemeSlots.h"
#include "game/GameMode.h"

#include <cstdio>
#include <sstream>

#include "app/AppMenuItem.h"
#include "app/LoadingActivator.h"
#include "assets/AssetGroup.h"
#include "editor/PuzzleSizeDialog.h"
#include "game/Board.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "program/ProgramEntry.h"
#include "shell/OverlayMenuBar.h"
#include "shell/OverlaySubMenu.h"
#include "ui/BWButton.h"
#include "ui/MessageDialog.h"

namespace {

// One bit of the playable modes' mask, ORed in so that the modes already set stay: 3 would become
// 7.
constexpr uint32_t kPuzzleMode = 1u << 2;

struct Slot {
    int slot, w, h;
};
// The editor's pictures at the sizes of the real ones.
constexpr Slot kEditorSlots[] = {
    {kImageBoardBackdrop, 512, 512}, {kImageFrameEdge, 16, 16},    {kImageFrameCorner, 16, 16},
    {kImageDeadzoneBlocks, 64, 64},  {kImageDeadzoneBar, 480, 16}, {kImagePieceSheet, 512, 64},
    {kImageMarker, 64, 64},          {kImageEraser, 64, 64},
};

} // namespace

EditorWorld::EditorWorld()
    : assets(ui.app()->getResourcePath(""), AssetManager::Detached{}),
      m_playableModes(MainMenuState::getPlayableModes()) {
    ui.setAssetManager(&assets);
    // Relies on the slots between the two names being consecutive numbers. Each gets its own
    // width, 40 + slot, so the pictures can be told apart by size. The editor's loop runs second,
    // so its size wins for a slot in both.
    for (int slot = kImageMenuBackdrop; slot <= kImageScoreBoxMiddle; ++slot) {
        ui.theme()->setImage(slot, 40 + slot, 20 + slot % 7);
    }
    for (const Slot& s : kEditorSlots) {
        ui.theme()->setImage(s.slot, s.w, s.h);
    }
    MainMenuState::setPlayableModes(m_playableModes | kPuzzleMode);
    // Taken before startUp, so a test can compare the handler counts after shutdown with those of
    // an application that has nothing registered.
    emptyLists = lists();
    startUp(run, ui.app());
    menu = run.mainMenu.get();
    editor = run.editor.get();
    // Needs menu and editor set, because settle() asks both for their groups.
    settle();
}

// The program ends while the assets are still attached. They are detached last because assets is
// declared after ui and so is destroyed before it. The playable modes outlive the world and must
// be put back for the next test.
EditorWorld::~EditorWorld() {
    shutDown();
    MainMenuState::setPlayableModes(m_playableModes);
    ui.setAssetManager(nullptr);
}

void EditorWorld::shutDown() {
    if (run.app == nullptr) {
        return;
    }
    ::shutDown(run);
    // Both pointed into the run. After this inEditor(), inMenu() and doc() must not be called,
    // since they dereference these without a check.
    menu = nullptr;
    editor = nullptr;
}

std::string EditorWorld::lists() {
    return std::to_string(ui.app()->getDrawHandlerCount()) + "/" +
           std::to_string(ui.app()->getInputHandlerCount()) + "/" +
           std::to_string(ui.app()->getUpdateHandlerCount());
}

void EditorWorld::settle() {
    // Four rounds at most, so a switch that never completes ends the loop instead of hanging the
    // test.
    for (int round = 0; round < 4 && LoadingActivator::getPending() != nullptr; ++round) {
        for (AssetGroup* group : {menu->getAssetGroup(), editor->getAssetGroup()}) {
            if (group == nullptr || group->getState() != AssetGroup::kQueued) {
                continue;
            }
            // Every asset of the group gets a picture before finishGroup is called on it.
            for (size_t i = 0; i < group->size(); ++i) {
                const RefPtr<Asset> sheet = RefPtr<Asset>::adopt(new FakeImage(512, 512));
                assets.deliverAsset(group, sheet.get());
            }
            assets.finishGroup(group);
        }
    }
    ui.advance(16);
}

void EditorWorld::openEditor() {
    menu->setMode(GameModes::kPuzzle);
    menu->getEditButton()->click(ui.app(), 1);
    settle();
}

void EditorWorld::openWithBoard() {
    openEditor();
    editor->getSizeDialog()->getOkButton()->click(ui.app(), 1);
}

// Answers the pending panel once; without one it does nothing. The pending completion is cleared
// before the call, because the completion may itself ask for a new panel, which clearing
// afterwards would lose.
void EditorWorld::choose(const std::string& path) {
    const FileDialogCompletion completion = ui.platform().pendingCompletion;
    void* const context = ui.platform().pendingContext;
    ui.platform().pendingCompletion = nullptr;
    if (completion != nullptr) {
        completion(context, true, String(path.c_str()));
    }
}

void EditorWorld::cancelPanel() {
    const FileDialogCompletion completion = ui.platform().pendingCompletion;
    void* const context = ui.platform().pendingContext;
    ui.platform().pendingCompletion = nullptr;
    if (completion != nullptr) {
        completion(context, false, String());
    }
}

// Counts requests, answered or not, so the number never falls when a panel closes.
int EditorWorld::panelsRequested() {
    return static_cast<int>(ui.platform().callsStartingWith("open ").size() +
                            ui.platform().callsStartingWith("save ").size());
}

void EditorWorld::runMenuItem(const char* title) {
    const OverlayMenuBar* bar = dynamic_cast<const OverlayMenuBar*>(ui.app()->getMenuBar());
    if (bar == nullptr) {
        return;
    }
    for (const RefPtr<AppSubMenu>& menu : bar->getMenus()) {
        const OverlaySubMenu* shown = dynamic_cast<const OverlaySubMenu*>(menu.get());
        for (const OverlaySubMenu::Entry& entry : shown->getEntries()) {
            if (entry.kind == OverlaySubMenu::Entry::kItem && entry.item->getTitle() == title) {
                // Holds its own reference during the call, since the handler may change the screen
                // and with it the menus being walked. For the same reason the loops are left
                // straight afterwards.
                const RefPtr<MenuHandler> handler(entry.item->getHandler());
                handler->selected(ui.app());
                return;
            }
        }
    }
}

void EditorWorld::clickAt(int x, int y, int button) {
    ui.move(x, y);
    ui.press(button);
    ui.release(button);
}

int EditorWorld::shownTexts(const std::string& text) {
    int count = 0;
    for (const DrawCall& call : ui.drawFrame()) {
        // A dialog's title also has a white shadow.
        const bool black = call.colour.r == 0 && call.colour.g == 0 && call.colour.b == 0;
        count += call.op == "text" && call.text == text && black ? 1 : 0;
    }
    return count;
}

void EditorWorld::closeBoxes() {
    MessageDialog::closeOpenBoxes(ui.app());
}

Puzzle puzzleOf(const std::string& name, int32_t rows, int32_t columns, int32_t danger,
                int32_t shots) {
    Bytes cells(static_cast<size_t>(rows * columns));
    for (size_t i = 0; i < cells.size(); ++i) {
        // A 5 x 3 puzzle has 15 cells, so its kinds run 0 to 12 and then 0, 1.
        cells[i] = static_cast<uint8_t>(i % 13);
    }
    return Puzzle(String(name.c_str(), static_cast<uint32_t>(name.size())), rows, columns,
                  std::move(cells), danger, shots);
}

Bytes setFile(int32_t count, int32_t rows, int32_t columns) {
    std::vector<Puzzle> puzzles;
    for (int32_t i = 0; i < count; ++i) {
        // The danger runs from 3 to 42 and starts over: P1 has 3, P40 has 42, P41 has 3 again.
        puzzles.push_back(puzzleOf("P" + std::to_string(i + 1), rows, columns, 3 + i % 40, 500));
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

std::string describe(const Puzzle& puzzle) {
    std::ostringstream out;
    out << puzzle.getName().c_str() << " " << puzzle.getRows() << "x" << puzzle.getColumns() << " d"
        << puzzle.getDangerIncrements() << " s" << puzzle.getShotAllowance() << " ";
    for (const uint8_t kind : puzzle.getCells()) {
        // The mark after kinds of two digits keeps the line unambiguous: 10' is one cell, 10 is a
        // 1 and a 0.
        out << static_cast<int>(kind) << (kind < 10 ? "" : "'");
    }
    return out.str();
}

std::string describe(const PuzzleSetDocument& doc) {
    std::ostringstream out;
    out << "count " << doc.getCount() << ", index " << doc.getIndex() << ", " << doc.getRows()
        << "x" << doc.getColumns() << ", '" << doc.getName().c_str() << "' d"
        << doc.getDangerIncrements() << (doc.isSaved() ? ", saved" : ", unsaved") << ", file '"
        << doc.getFileName().c_str() << "', board ";
    for (int32_t row = 0; row < doc.getRows(); ++row) {
        for (int32_t column = 0; column < doc.getColumns(); ++column) {
            out << static_cast<int>(doc.getCellKind(row, column));
        }
        out << "/";
    }
    // An open board counts before it is stored, so "count 1" can stand with no record after it.
    for (int32_t i = 0; i < doc.getStoredCount(); ++i) {
        out << " | " << describe(doc.getStored(i));
    }
    return out.str();
}
