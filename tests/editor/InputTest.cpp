// The puzzle editor's pointer, palette, widgets, size dialog, menu bar and
// the user's flows through the fake platform's file panels, each ending in
// the state the editor's rules give.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/PuzzleEditAppMenu.h"
#include "editor/PuzzleEditMouseHandler.h"
#include "editor/PuzzleEditState.h"
#include "editor/PuzzleEditView.h"
#include "editor/PuzzleSetDocument.h"
#include "editor/PuzzleSizeDialog.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "gameview/BoardView.h"
#include "gameview/EditCursorLayer.h"
#include "shell/FileChooser.h"
#include "shell/MenuBarOverlay.h"
#include "shell/OverlayMenuBar.h"
#include "shell/OverlaySubMenu.h"
#include "tests/editor/EditorHarness.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWSpinner.h"
#include "ui/BWTextBox.h"

namespace {

using records_test::writeBytes;

// SDL's numbers are 1 for left, 2 for middle and 3 for right; the tests pass them on to press()
// and release() as they are.
constexpr int kLeft = SDL_BUTTON_LEFT;
constexpr int kRight = SDL_BUTTON_RIGHT;
constexpr int kMiddle = SDL_BUTTON_MIDDLE;

// Clicks the up arrow of a spinner of the editor's panel.
void clickUp(EditorWorld& world, BWSpinner* spinner) {
    // Aims 8 units in from the right edge and 8 down from the top. The position is read at each
    // click because the level spinner moves its left edge when its maximum grows.
    const Vector3 p = spinner->getPosition();
    world.clickAt(static_cast<int>(p.x + spinner->getWidth()) - 8, static_cast<int>(p.y) + 8);
}

// Pins the geometry that the fixed points in the other tests depend on. If the layout moves, this
// test fails too, which tells a moved board from broken painting.
TEST(InputTest, TheBoardSitsWhereTheTableOfPointsExpectsIt) {
    EditorWorld world;
    world.openWithBoard();
    const BoardView* view = world.editor->getBoardView();
    EXPECT_NEAR(view->getOrigin().x, 153.65f, 0.01f);
    EXPECT_NEAR(view->getOrigin().y, 3.0f, 0.001f);
    // At this scale 832 board units take 594 pixels, so from an origin at 3 they end at 597 in the
    // window 600 high. A cell of 64 units is about 45.7 pixels wide.
    EXPECT_FLOAT_EQ(view->getScale(), 594.0f / 832.0f);
}

TEST(InputTest, TheReleaseOfAButtonPaintsErasesOrPicks) {
    // The points follow from the board's origin and scale. (336, 72) is about (255, 97) in board
    // units: row 1, which is shifted right by half a cell, so (255 - 32) / 64 gives column 3.
    // (490, 26) is about 471 across, which would be column 7 and is clamped to 6. (176, 470) is
    // about 654 down, past the 640 units of ten rows.
    const struct {
        const char* name;
        int x, y;
        int button;
        uint8_t palette;
        // The cell to watch. For the dead zone it is the lowest row, the one that would be painted
        // if rows were clamped as columns are.
        CellCoord cell;
        uint8_t kindAfter; // in cell, which holds kind 3 before
        uint8_t paletteAfter;
    } cases[] = {
        {"left paints the palette's kind", 176, 26, kLeft, 1, {0, 0}, 1, 1},
        {"right erases", 176, 26, kRight, 1, {0, 0}, 0, 1},
        {"middle changes nothing", 176, 26, kMiddle, 1, {0, 0}, 3, 1},
        {"the eraser's kind erases", 176, 26, kLeft, 13, {0, 0}, 0, 13},
        {"a shifted row", 336, 72, kLeft, 8, {1, 3}, 8, 8},
        {"the half cell of an unshifted row clamps", 490, 26, kLeft, 2, {0, 6}, 2, 2},
        {"the dead zone is not the board", 176, 470, kLeft, 1, {9, 0}, 3, 1},
        {"right over the palette picks", 692, 132, kRight, 5, {0, 0}, 3, 1},
        {"middle over the skull picks", 756, 324, kMiddle, 5, {0, 0}, 3, 8},
        {"left over the eraser strip picks", 700, 400, kLeft, 5, {0, 0}, 3, 13},
        {"outside both, nothing", 600, 300, kLeft, 5, {0, 0}, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no palette choice, piece or pointer position carries over.
        EditorWorld world;
        world.openWithBoard();
        PuzzleSetDocument* doc = world.doc();
        // Kind 3 differs from the result of every painting or erasing case, so an untouched cell
        // can be told from a changed one.
        doc->setCell(c.cell, 3);
        doc->setPaletteKind(c.palette);
        // The move comes before the counter is reset because moving the pointer also moves the
        // marker, and only redraws caused by the click should count.
        world.ui.move(c.x, c.y);
        world.ui.resetRedraws();
        world.ui.press(c.button);
        world.ui.release(c.button);
        EXPECT_EQ(doc->getCellKind(c.cell.row, c.cell.col), c.kindAfter);
        EXPECT_EQ(doc->getPaletteKind(), c.paletteAfter);
        // Picks out the two cases that hit neither cells nor palette by their coordinates, so a
        // new case must not reuse 600 or 470 by accident. The middle click on the board is not
        // among them: it is expected to redraw although cell and palette stay as they were.
        const bool nothing = c.x == 600 || c.y == 470;
        EXPECT_EQ(world.ui.redraws() > 0, !nothing) << "a redraw, unless nothing changed";
        // One cell per click: no other cell holds a piece.
        int pieces = 0;
        for (int row = 0; row < doc->getRows(); ++row) {
            for (int column = 0; column < doc->getColumns(); ++column) {
                pieces += doc->getCellKind(row, column) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(pieces, c.kindAfter != 0 ? 1 : 0);
    }
}

TEST(InputTest, BeforeAnyMoveAReleaseDoesNothingAndADragPaintsOnlyWhereItEnds) {
    EditorWorld world;
    world.openWithBoard();
    PuzzleSetDocument* doc = world.doc();
    const std::string before = describe(*doc);
    // Without a move the pointer is still at -1, so the release has no cell to act on.
    world.ui.press(kLeft);
    world.ui.release(kLeft);
    EXPECT_EQ(describe(*doc), before);
    EXPECT_EQ(doc->getPaletteKind(), 1);
    EXPECT_EQ(world.editor->getMouseHandler()->getPointerX(), -1);

    // The three points are 46 pixels apart, about one cell, and so lie in columns 0, 1 and 2 of
    // row 0. Only the release paints, so the first two stay empty.
    world.ui.move(176, 26);
    world.ui.press(kLeft);
    world.ui.move(222, 26);
    world.ui.move(268, 26);
    world.ui.release(kLeft);
    EXPECT_EQ(doc->getCellKind(0, 0), 0);
    EXPECT_EQ(doc->getCellKind(0, 1), 0);
    EXPECT_EQ(doc->getCellKind(0, 2), 1);
    // The marker follows the pointer, and leaves with it.
    EXPECT_EQ(world.editor->getCursorLayer()->getCursor(), CellCoord(0, 2));
    // This point is about 808 units down and 625 across, outside the cells both ways, and the
    // marker's cell becomes (-1, -1).
    world.ui.move(600, 580);
    EXPECT_EQ(world.editor->getCursorLayer()->getCursor(), CellCoord(-1, -1));
}

TEST(InputTest, ThePaletteHitTestAndItsOneMarker) {
    EditorWorld world;
    world.openWithBoard();
    const PuzzleEditView* view = world.editor->getView();
    // The points sit on the edges of the areas. Kinds 1 to 8 fill two columns of 64-pixel squares
    // from (660, 100), so the kind is 1 + 2 * row + column: (724, 164) is row 1, column 1, kind 4.
    // The eraser's strip begins at y 356, still holds 420 and ends before 421; x 788 is already
    // outside.
    const struct {
        int x, y;
        uint8_t kind;
    } points[] = {
        {660, 100, 1},  {787, 100, 2}, {660, 355, 7},  {724, 355, 8}, {700, 356, 13},
        {660, 420, 13}, {660, 421, 0}, {788, 200, 0},  {659, 100, 0}, {660, 99, 0},
        {724, 164, 4},  {723, 292, 7}, {787, 419, 13},
    };
    for (const auto& p : points) {
        EXPECT_EQ(view->paletteKindAt(p.x, p.y), p.kind) << p.x << ", " << p.y;
    }

    // The pictures serve as keys: the recorded draw calls are filtered by the image they used.
    Image* marker = world.ui.theme()->getImage(kImageMarker);
    Image* sheet = world.ui.theme()->getImage(kImagePieceSheet);
    // Top left corners of the marker. Kind 5 is in row 2, so its y is 100 + 2 * 64 = 228. The
    // eraser's marker is centred in a strip 128 wide: 660 + (128 - 64) / 2 = 692.
    const struct {
        uint8_t kind;
        float x, y;
    } entries[] = {{1, 660, 100}, {2, 724, 100}, {5, 660, 228}, {8, 724, 292}, {13, 692, 356}};
    for (const auto& e : entries) {
        world.doc()->setPaletteKind(e.kind);
        world.ui.drawFrame();
        const std::vector<DrawCall> marks = world.ui.graphics()->of(marker);
        // Exactly one mark after every frame shows that the previous kind's marker is gone when
        // the palette changes.
        ASSERT_EQ(marks.size(), 1u) << "kind " << int(e.kind);
        EXPECT_FLOAT_EQ(marks[0].x, e.x) << "kind " << int(e.kind);
        EXPECT_FLOAT_EQ(marks[0].y, e.y) << "kind " << int(e.kind);
    }
    // Eight square cells of the sheet's first row, at their own size.
    const std::vector<DrawCall> pieces = world.ui.graphics()->of(sheet);
    // The board is empty, so each use of the sheet in this frame belongs to the palette.
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_FLOAT_EQ(pieces[7].x, 724);
    EXPECT_FLOAT_EQ(pieces[7].y, 292);
    EXPECT_FLOAT_EQ(pieces[7].w, 64);
    EXPECT_FLOAT_EQ(pieces[7].h, 64);
    // Kind 8 is the eighth square of a sheet 512 wide, so its left edge is 448 / 512.
    EXPECT_FLOAT_EQ(pieces[7].source.x1, 7.0f / 8.0f);
}

TEST(InputTest, TypingRenamesThePuzzleAndTheCursorGoesToTheEnd) {
    EditorWorld world;
    world.openWithBoard();
    PuzzleSetDocument* doc = world.doc();
    BWTextBox* box = world.editor->getNameBox();
    world.clickAt(725, 60);
    ASSERT_TRUE(box->isFocused());
    // Added after the click, so that only the typing is counted. The document keeps its own
    // reference, which is why the test can release its one and still read calls.
    CountingListener* listener = new CountingListener();
    doc->addListener(listener);
    listener->release();
    for (const char ch : std::string("Zg")) {
        world.ui.key(ch, ch);
    }
    EXPECT_EQ(doc->getName(), String("Zg"));
    // One notification per character: writing the name back into the box must not rename the
    // puzzle again.
    EXPECT_EQ(listener->calls, 2);
    // A character typed in the middle renames too, and the cursor jumps on.
    world.ui.key(SDLK_LEFT);
    // The cursor stood at 2 after "Zg". Had it merely stepped past the new letter it would be at 2
    // again; 3 shows that it went to the end.
    ASSERT_EQ(box->getCursor(), 1);
    world.ui.key('i', 'i');
    EXPECT_EQ(doc->getName(), String("Zig"));
    EXPECT_EQ(box->getCursor(), 3);
    EXPECT_FALSE(doc->isSaved());
    world.ui.key(SDLK_RETURN);
    EXPECT_FALSE(box->isFocused());
}

TEST(InputTest, TheSizeDialogsRangesMemoryAndShowing) {
    EditorWorld world;
    world.openEditor();
    PuzzleSizeDialog* dialog = world.editor->getSizeDialog();
    // Opening the editor shows the dialog at once, since the new set has no board yet. The values
    // checked next are its starting size and limits.
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getRowSpinner()->getValue(), 10);
    EXPECT_EQ(dialog->getRowSpinner()->getMinimum(), 5);
    EXPECT_EQ(dialog->getRowSpinner()->getMaximum(), 20);
    EXPECT_EQ(dialog->getColumnSpinner()->getValue(), 7);
    EXPECT_EQ(dialog->getColumnSpinner()->getMinimum(), 3);
    EXPECT_EQ(dialog->getColumnSpinner()->getMaximum(), 20);
    EXPECT_EQ(dialog->getDialog()->getTitle(), String("Puzzle Size"));
    // Neither button holds a dialog role, so the test reaches them through getOkButton() and
    // getCancelButton().
    EXPECT_EQ(dialog->getDialog()->getButton(BWDialog::kRoleDefault), nullptr);
    EXPECT_EQ(dialog->getDialog()->getButton(BWDialog::kRoleCancel), nullptr);

    // Shown twice, listed once.
    const int32_t draws = world.app()->getDrawHandlerCount();
    const int32_t inputs = world.app()->getInputHandlerCount();
    dialog->show();
    EXPECT_EQ(world.app()->getDrawHandlerCount(), draws);
    EXPECT_EQ(world.app()->getInputHandlerCount(), inputs);

    dialog->getRowSpinner()->setValue(12);
    dialog->getColumnSpinner()->setValue(9);
    dialog->getOkButton()->click(world.app(), 1);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(world.app()->getDrawHandlerCount(), draws - 1);
    EXPECT_EQ(world.doc()->getRows(), 12);
    EXPECT_EQ(world.doc()->getColumns(), 9);
    dialog->hide();
    EXPECT_EQ(world.app()->getDrawHandlerCount(), draws - 1);
    world.runMenuItem("Resize Puzzle...");
    EXPECT_TRUE(dialog->isShown());
    // The dialog comes back with the size last accepted, not with 10 x 7.
    EXPECT_EQ(dialog->getRowSpinner()->getValue(), 12);
    EXPECT_EQ(dialog->getColumnSpinner()->getValue(), 9);
    EXPECT_EQ(dialog->getRows(), 12);

    // Ok without a handler does nothing and leaves the dialog up.
    PuzzleSizeDialog bare(world.app());
    bare.show();
    bare.getOkButton()->click(world.app(), 1);
    bare.getCancelButton()->click(world.app(), 1);
    EXPECT_TRUE(bare.isShown());
}

TEST(InputTest, TheBarShowsOneFileMenuOfFourItemsInTwoGroups) {
    EditorWorld world;
    world.openEditor();
    const OverlayMenuBar* bar = dynamic_cast<const OverlayMenuBar*>(world.app()->getMenuBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->getMenus().size(), 1u);
    const OverlaySubMenu* file = dynamic_cast<const OverlaySubMenu*>(bar->getMenus()[0].get());
    EXPECT_EQ(file->getTitle(), String("File"));
    std::vector<std::string> shown;
    for (const OverlaySubMenu::Entry& entry : file->getEntries()) {
        // The kind is looked at before the item, because a separator has no title to ask for.
        shown.push_back(
            entry.kind == OverlaySubMenu::Entry::kSeparator ? "-" : entry.item->getTitle().c_str());
        if (entry.kind == OverlaySubMenu::Entry::kItem) {
            EXPECT_TRUE(entry.item->isEnabled());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Resize Puzzle...", "-", "Open Puzzle Set...",
                                               "Save Puzzle Set...", "-", "Exit Puzzle Editor"}));
    MenuBarOverlay* overlay = world.app()->getMenuOverlay();
    // The overlay lists one title more than the bar has menus, so File is at index 1 here although
    // it is menu 0 of the bar.
    ASSERT_EQ(overlay->getTitles().size(), 2u);
    EXPECT_EQ(overlay->getTitles()[1].title, String("File"));
    // The Edit menu is built, greyed, and not on the bar.
    const PuzzleEditAppMenu* menu = world.editor->getMenu();
    EXPECT_EQ(menu->getUndoItem()->getTitle(), String("Undo"));
    EXPECT_FALSE(menu->getUndoItem()->isEnabled());
    EXPECT_FALSE(menu->getRedoItem()->isEnabled());
}

TEST(InputTest, WithAPanelOpenTheBarIsInertAndOnePanelIsEverAsked) {
    EditorWorld world;
    world.openWithBoard();
    // Makes the set unsaved, so that the exit at the end has something to ask about.
    world.doc()->setCell(0, 0, 2);
    MenuBarOverlay* overlay = world.app()->getMenuOverlay();
    // Picks an item with the pointer alone, as a user would, unlike runMenuItem, which calls the
    // handler directly and would get past an inert bar. Moving from y 40 up to y 2 brings the bar
    // out. The result is false if the open menu does not show the title.
    const auto pickFromBar = [&](const char* title) {
        world.ui.move(5, 40);
        world.ui.move(5, 2);
        const MenuBarOverlay::Shown file = overlay->getTitles()[1];
        world.clickAt((file.box.left + file.box.right) / 2, 10);
        for (const MenuBarOverlay::Shown& item : overlay->getOpenItems()) {
            if (item.title == title) {
                world.clickAt((item.box.left + item.box.right) / 2,
                              (item.box.top + item.box.bottom) / 2);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(pickFromBar("Save Puzzle Set..."));
    EXPECT_EQ(world.panelsRequested(), 1);
    EXPECT_TRUE(world.app()->isMenuBarInert());
    // The bar stays hidden, and neither it nor "Return to Menu" asks again.
    EXPECT_FALSE(pickFromBar("Open Puzzle Set..."));
    EXPECT_FALSE(overlay->isVisible());
    world.clickAt(725, 10);
    world.ui.key(SDLK_F10);
    EXPECT_EQ(world.panelsRequested(), 1);
    // Ending the panel, even by cancelling, makes the bar usable again.
    world.cancelPanel();
    EXPECT_FALSE(world.app()->isMenuBarInert());
    ASSERT_TRUE(pickFromBar("Exit Puzzle Editor"));
    // The second request is the save panel that leaving with unsaved changes brings up.
    EXPECT_EQ(world.panelsRequested(), 2);
    world.cancelPanel();
}

// The game's own chooser over the board: a double click on the set's row
// opens it, and the click's release does not paint the cell of the board
// that lies under the row, whatever the editor last saw of the pointer.
TEST(InputTest, TheClickThatClosesTheChooserPaintsNothing) {
    std::string byKeys;
    // The order matters: the typed pass comes first and records the document in byKeys, which the
    // mouse pass must then match.
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "a double click on the row" : "the path typed");
        EditorWorld world;
        world.openWithBoard();
        // Without panels from the platform the program falls back on its own chooser, which is
        // drawn over the board.
        world.ui.platform().filePanels = false;
        writeBytes(world.file("set.bpz"), setFile(2, 5, 3));
        FileChooser::rememberFolder(world.file("").c_str());
        // The chooser's first row, over the board of the set it opens.
        const int rowX = 300;
        const int rowY = 155;
        // Puts the pointer on the later row before the chooser opens, so the editor has already
        // seen a position over its board.
        world.ui.move(rowX, rowY);
        world.runMenuItem("Open Puzzle Set...");
        ASSERT_TRUE(world.app()->isFileDialogOpen());
        if (mouse) {
            // One pixel of movement, then two clicks with no advance of the clock between them,
            // which makes them a double click.
            world.ui.move(rowX + 1, rowY);
            world.ui.press(kLeft);
            world.ui.release(kLeft);
            world.ui.press(kLeft);
            world.ui.release(kLeft);
        } else {
            for (const char c : std::string("set.bpz")) {
                world.ui.key(c, c);
            }
            world.ui.key(SDLK_RETURN);
        }
        ASSERT_FALSE(world.app()->isFileDialogOpen());
        ASSERT_EQ(world.doc()->getCount(), 2) << "the set opened";
        const BoardView* view = world.editor->getBoardView();
        // Turns the row's point into board units, using the layout of the set just opened. A 5 x 3
        // board is 3.5 cells wide, because of the shifted rows, and 5 high: 224 by 320 units. If
        // the point lay outside, the comparison below would pass without proving anything.
        const float bx = (static_cast<float>(rowX) - view->getOrigin().x) / view->getScale();
        const float by = (static_cast<float>(rowY) - view->getOrigin().y) / view->getScale();
        ASSERT_TRUE(bx > 0 && bx < 3.5f * 64 && by > 0 && by < 5 * 64)
            << "the row lies over the board: " << bx << ", " << by;
        if (mouse) {
            EXPECT_EQ(describe(*world.doc()), byKeys);
        } else {
            byKeys = describe(*world.doc());
        }
    }
}

// The flows of a visit, each through the fake panels, with the document's
// notifications counted from the first user action on.
class FlowTest : public ::testing::Test {
protected:
    // Leaves each test with the size dialog up and no board. The listener joins after
    // openEditor(), so the notifications of opening are not counted. SetUp gives up its own
    // reference, so listener may be read only while the document lives.
    void SetUp() override {
        world.openEditor();
        listener = new CountingListener();
        world.doc()->addListener(listener);
        listener->release();
    }
    void ok() { world.editor->getSizeDialog()->getOkButton()->click(world.app(), 1); }
    void cancel() { world.editor->getSizeDialog()->getCancelButton()->click(world.app(), 1); }
    BWSpinner* level() { return world.editor->getLevelSpinner(); }
    bool dialogShown() { return world.editor->getSizeDialog()->isShown(); }
    // A set file of count 5 x 3 puzzles, opened through the menu.
    void openSet(int32_t count) {
        writeBytes(world.file("set.bpz"), setFile(count));
        world.runMenuItem("Open Puzzle Set...");
        world.choose(world.file("set.bpz"));
    }

    EditorWorld world;
    CountingListener* listener = nullptr;
};

TEST_F(FlowTest, StartThenCancelGoesBackToTheMenu) {
    // With an empty set there is no puzzle to fall back on, so Cancel leaves the editor
    // altogether.
    cancel();
    EXPECT_FALSE(dialogShown());
    world.settle();
    EXPECT_TRUE(world.inMenu());
    EXPECT_FALSE(world.inEditor());
}

TEST_F(FlowTest, OkGivesAnEmptyTenBySevenBoardAsPuzzleOne) {
    ok();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(describe(*world.doc()),
              "count 1, index 0, 10x7, '' d10, unsaved, file '', board "
              "0000000/0000000/0000000/0000000/0000000/0000000/0000000/0000000/0000000/0000000/");
    // Taking the size is a single change for listeners, although it makes the board and raises the
    // count.
    EXPECT_EQ(listener->calls, 1);
    // The spinner reaches one past the count, to the empty slot where the next puzzle is made. Its
    // value is the document's index plus one.
    EXPECT_EQ(level()->getMaximum(), 2);
    EXPECT_EQ(level()->getValue(), 1);
}

TEST_F(FlowTest, TheNextPuzzleStoresThisOneAndAsksForASize) {
    ok();
    world.doc()->setCell(0, 0, 5);
    // Drops the notifications of Ok and setCell, so that only the step to the next puzzle is
    // counted.
    listener->calls = 0;
    clickUp(world, level());
    EXPECT_EQ(level()->getValue(), 2);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(world.doc()->getIndex(), 1);
    EXPECT_EQ(world.doc()->getStoredCount(), 1);
    // The slot has no board until its size is accepted; the first puzzle is already safe in the
    // stored records.
    EXPECT_EQ(world.doc()->getBoard(), nullptr);
    EXPECT_EQ(listener->calls, 1);
    ok();
    EXPECT_EQ(world.doc()->getCount(), 2);
    EXPECT_EQ(level()->getMaximum(), 3);
    // Back down: the new puzzle is stored, the first one shown.
    world.doc()->setCell(1, 1, 6);
    // Sixteen down from the top is the lower arrow, where clickUp uses eight for the upper one.
    world.clickAt(static_cast<int>(level()->getPosition().x + level()->getWidth()) - 8,
                  static_cast<int>(level()->getPosition().y) + 16);
    EXPECT_EQ(level()->getValue(), 1);
    EXPECT_EQ(world.doc()->getCellKind(0, 0), 5);
    // Both puzzles are stored now, also the one being shown again, so a record can exist beside an
    // open board.
    EXPECT_EQ(world.doc()->getStoredCount(), 2);
    EXPECT_EQ(world.doc()->getStored(1).getCell(1, 1), 6);
}

TEST_F(FlowTest, CancelOnTheSlotOfAThreePuzzleSetSelectsPuzzleThree) {
    openSet(3);
    // Value 4 is index 3, the empty slot after three puzzles, so the dialog asks for a size.
    level()->setValue(4);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(world.doc()->getIndex(), 3);
    listener->calls = 0;
    cancel();
    EXPECT_FALSE(dialogShown());
    // The abandoned slot gives way to the last real puzzle, index 2, instead of leaving the editor
    // as Cancel does on an empty set.
    EXPECT_EQ(world.doc()->getIndex(), 2);
    EXPECT_EQ(world.doc()->getName(), String("P3"));
    EXPECT_EQ(level()->getValue(), 3);
    EXPECT_EQ(level()->getMaximum(), 4);
    // select, and the spinner's own nested select of the same puzzle.
    EXPECT_EQ(listener->calls, 2);
    // Cancel over a puzzle that has a board only closes the dialog.
    world.runMenuItem("Resize Puzzle...");
    cancel();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(world.doc()->getIndex(), 2);
    EXPECT_TRUE(world.inEditor());
}

TEST_F(FlowTest, AResizeLosesThePiecesButKeepsTheNameAndTheDanger) {
    ok();
    world.doc()->setCell(3, 3, 4);
    world.doc()->setName(String("Keep"));
    // Set through the widget, so the d33 below also shows that the spinner reaches the document.
    world.editor->getDangerSpinner()->setValue(33);
    world.runMenuItem("Resize Puzzle...");
    world.editor->getSizeDialog()->getRowSpinner()->setValue(6);
    world.editor->getSizeDialog()->getColumnSpinner()->setValue(4);
    ok();
    EXPECT_EQ(describe(*world.doc()), "count 1, index 0, 6x4, 'Keep' d33, unsaved, file '', board "
                                      "0000/0000/0000/0000/0000/0000/");
}

TEST_F(FlowTest, ALoadWithTheSpinnerAtThree) {
    ok();
    clickUp(world, level());
    ok();
    clickUp(world, level());
    // Puzzles 1 and 2 exist and the spinner stands on the empty third slot with the dialog up, a
    // state the load has to clear away completely.
    ASSERT_EQ(level()->getValue(), 3);
    ASSERT_TRUE(dialogShown());
    listener->calls = 0;
    openSet(4);
    // The clear, the empty slot its spinner change selects, then puzzle 1.
    EXPECT_EQ(listener->calls, 3);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(level()->getValue(), 1);
    // Four loaded puzzles and the empty slot after them.
    EXPECT_EQ(level()->getMaximum(), 5);
    EXPECT_EQ(world.doc()->getIndex(), 0);
    EXPECT_EQ(world.doc()->getCount(), 4);
    EXPECT_TRUE(world.doc()->isSaved());
    EXPECT_EQ(world.editor->getNameBox()->getText(), String("P1"));
    // P1 is made with danger 3 + 0 % 40 = 3, so the panel shows the file's value and not the 10 of
    // a new puzzle.
    EXPECT_EQ(world.editor->getDangerSpinner()->getValue(), 3);
}

TEST_F(FlowTest, AnEmptySetLoadsAsTheEmptySlotMarkedSaved) {
    ok();
    openSet(0);
    EXPECT_TRUE(world.doc()->isSaved());
    EXPECT_EQ(world.doc()->getCount(), 0);
    EXPECT_EQ(world.doc()->getBoard(), nullptr);
    // No dialog here, unlike on entering the editor, although both end on an empty slot without a
    // board.
    EXPECT_FALSE(dialogShown());
}

TEST_F(FlowTest, ExitWithoutChangesLeavesAtOnceAndWithChangesAsksFirst) {
    openSet(2);
    world.runMenuItem("Exit Puzzle Editor");
    // The loaded set is unchanged and counts as saved, so no save panel joins the request that
    // openSet made.
    EXPECT_EQ(world.panelsRequested(), 1) << "only the open panel";
    world.settle();
    EXPECT_TRUE(world.inMenu());

    world.openEditor();
    ok();
    world.doc()->setCell(0, 0, 1);
    world.clickAt(725, 10);
    ASSERT_EQ(world.panelsRequested(), 2);
    // The editor stays while its save panel is pending; choosing a path is what lets it leave.
    EXPECT_TRUE(world.inEditor());
    world.choose(world.file("left.bpz"));
    world.settle();
    EXPECT_TRUE(world.inMenu());
    // Read back from the disk, since the document is gone once the menu is up.
    const std::unique_ptr<PuzzleArray> saved =
        readPuzzleSetFile(String(world.file("left.bpz").c_str()));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->at(0).getCell(0, 0), 1);
}

TEST_F(FlowTest, CancelInTheExitSaveLeavesWithoutSaving) {
    // Cancelling this panel drops the changes but not the exit, unlike Cancel in the size dialog
    // over a puzzle with a board.
    ok();
    world.doc()->setCell(0, 0, 1);
    world.runMenuItem("Exit Puzzle Editor");
    world.cancelPanel();
    world.settle();
    EXPECT_TRUE(world.inMenu());
    EXPECT_FALSE(records_test::exists(world.file("left.bpz")));
}

TEST_F(FlowTest, ThousandPuzzlesAreTheLastLevel) {
    writeBytes(world.file("big.bpz"), setFile(999));
    world.runMenuItem("Open Puzzle Set...");
    world.choose(world.file("big.bpz"));
    // 999 puzzles and one empty slot, the last that can be filled. Once it is, the maximum stays
    // at 1000 instead of moving on to 1001.
    ASSERT_EQ(level()->getMaximum(), 1000);
    level()->setValue(1000);
    ASSERT_TRUE(dialogShown());
    ok();
    EXPECT_EQ(world.doc()->getCount(), 1000);
    EXPECT_EQ(level()->getMaximum(), 1000);
    EXPECT_EQ(level()->getValue(), 1000);
    // Tries both ways past the end, a value set directly and the arrow; neither may move the index
    // or open the dialog.
    level()->setValue(1001);
    clickUp(world, level());
    EXPECT_EQ(level()->getValue(), 1000);
    EXPECT_EQ(world.doc()->getIndex(), 999);
    EXPECT_FALSE(dialogShown());

    // A full set must also survive saving and loading, with no empty slot offered afterwards.
    world.runMenuItem("Save Puzzle Set...");
    world.choose(world.file("full.bpz"));
    ASSERT_TRUE(world.doc()->isSaved());
    world.runMenuItem("Open Puzzle Set...");
    world.choose(world.file("full.bpz"));
    EXPECT_EQ(world.doc()->getCount(), 1000);
    EXPECT_EQ(level()->getMaximum(), 1000);
}

TEST_F(FlowTest, TheLevelSpinnerKeepsItsRightEdgeAsItsMaximumGrows) {
    ok();
    // Read while the maximum is 2. With 99 puzzles it becomes 100, whose extra digits widen the
    // spinner, and the left edge has to give way.
    const float right = level()->getPosition().x + level()->getWidth();
    const float width = level()->getWidth();
    openSet(99);
    EXPECT_GT(level()->getWidth(), width);
    EXPECT_FLOAT_EQ(level()->getPosition().x + level()->getWidth(), right);
}

} // namespace
