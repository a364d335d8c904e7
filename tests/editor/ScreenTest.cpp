// The puzzle editor's screen over the program's own start-up and shutdown:
// what it puts on the application's lists and takes off again, that every
// visit starts afresh, and the ways out that once left something behind (a
// focused name box, a cell marker off the new board, a quit from inside).
// Run under BLOOPLAND_SANITIZE=address,undefined as well.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "assets/AssetGroup.h"
#include "editor/PuzzleEditState.h"
#include "editor/PuzzleSetDocument.h"
#include "editor/PuzzleSizeDialog.h"
#include "gameview/EditCursorLayer.h"
#include "shell/MenuBarOverlay.h"
#include "tests/editor/EditorHarness.h"
#include "tests/support/TraceCapture.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWSpinner.h"
#include "ui/BWTextBox.h"

namespace {

using records_test::writeBytes;

// Chooses an item of the editor's File menu as the player does: the top edge,
// a click on "File", a click on the item.
void pickFromFile(EditorWorld& world, const char* title) {
    MenuBarOverlay* overlay = world.app()->getMenuOverlay();
    world.ui.move(5, 40);
    world.ui.move(5, 2);
    const MenuBarOverlay::Shown file = overlay->getTitles().at(1);
    world.clickAt((file.box.left + file.box.right) / 2, 10);
    for (const MenuBarOverlay::Shown& item : overlay->getOpenItems()) {
        if (item.title == title) {
            world.clickAt((item.box.left + item.box.right) / 2,
                          (item.box.top + item.box.bottom) / 2);
            return;
        }
    }
    ADD_FAILURE() << "no item " << title;
}

TEST(ScreenTest, AVisitPutsItsHandlersUpTakesThemDownAndStartsEmpty) {
    EditorWorld world;
    const std::string menuLists = world.lists();
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        world.openEditor();
        ASSERT_TRUE(world.inEditor());
        EXPECT_FALSE(world.inMenu());
        // The view, the board view, the panel and the size dialog; the
        // pointer's handler, the panel and the dialog.
        EXPECT_EQ(world.lists(), "4/3/0");
        EXPECT_EQ(world.emptyLists, "0/0/0");
        PuzzleSetDocument* doc = world.doc();
        EXPECT_EQ(describe(*doc), "count 0, index 0, -1x-1, '' d10, saved, file '', board ");
        EXPECT_TRUE(world.editor->getSizeDialog()->isShown());
        EXPECT_EQ(world.editor->getSizeDialog()->getRowSpinner()->getValue(), 10);
        EXPECT_EQ(world.editor->getNameBox()->getText(), String());
        EXPECT_EQ(world.editor->getLevelSpinner()->getValue(), 1);
        EXPECT_EQ(world.editor->getLevelSpinner()->getMaximum(), 1);
        EXPECT_EQ(world.editor->getDangerSpinner()->getValue(), 10);
        EXPECT_EQ(world.editor->getAssetGroup()->size(), 1u);

        // Some work, then out without saving.
        world.editor->getSizeDialog()->getRowSpinner()->setValue(12);
        world.editor->getSizeDialog()->getOkButton()->click(world.app(), 1);
        doc->setCell(0, 0, 4);
        doc->setName(String("Gone"));
        world.editor->getDangerSpinner()->setValue(40);
        world.runMenuItem("Exit Puzzle Editor");
        world.cancelPanel();
        world.settle();
        ASSERT_TRUE(world.inMenu());
        EXPECT_EQ(world.doc(), nullptr);
        EXPECT_EQ(world.lists(), menuLists);
    }
}

TEST(ScreenTest, TheSizeDialogTellsTheTraceWhereItsButtonsAre) {
    EditorWorld world;
    TraceCapture trace;
    world.openEditor();
    const std::vector<std::string> lines = trace.take();
    for (const char* title : {"Ok", "Cancel"}) {
        SCOPED_TRACE(title);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(tracedPixel(lines, "button", title, x, y));
        // The 800 x 600 window: pixels are units. A click there presses it.
        const BWButton* button = std::string(title) == "Ok"
                                     ? world.editor->getSizeDialog()->getOkButton()
                                     : world.editor->getSizeDialog()->getCancelButton();
        const Vector3 offset = world.editor->getSizeDialog()->getDialog()->getContentOffset();
        EXPECT_NEAR(x, offset.x + button->getPosition().x + button->getWidth() / 2, 1);
        EXPECT_NEAR(y, offset.y + button->getPosition().y + button->getHeight() / 2, 1);
    }
    int x = 0;
    int y = 0;
    tracedPixel(lines, "button", "Ok", x, y);
    world.clickAt(x, y);
    EXPECT_FALSE(world.editor->getSizeDialog()->isShown());
    EXPECT_EQ(world.doc()->getRows(), 10);
}

TEST(ScreenTest, AFocusedNameBoxGoesWithTheEditorWhenTheBarLeavesIt) {
    EditorWorld world;
    world.openWithBoard();
    BWTextBox* box = world.editor->getNameBox();
    world.clickAt(725, 60);
    ASSERT_TRUE(box->isFocused());
    world.ui.key('a', 'a');
    world.ui.key('b', 'b');
    ASSERT_EQ(world.doc()->getName(), String("ab"));
    // The bar takes the click the box would have seen; the unsaved set asks
    // for a file, and cancelling leaves.
    pickFromFile(world, "Exit Puzzle Editor");
    ASSERT_EQ(world.panelsRequested(), 1);
    world.cancelPanel();
    world.settle();
    ASSERT_TRUE(world.inMenu());
    EXPECT_FALSE(box->isFocused());
    for (const char ch : std::string("xyz")) {
        world.ui.key(ch, ch);
    }
    world.ui.advance(1000);
    EXPECT_EQ(box->getText(), String("ab"));
}

TEST(ScreenTest, TheCellMarkerOfALargerBoardIsNotDrawnOnTheNextOne) {
    EditorWorld world;
    world.openWithBoard();
    // Cell (9, 3) of the 10 x 7 board, on a shifted row.
    world.ui.move(336, 437);
    EditCursorLayer* cursor = world.editor->getCursorLayer();
    ASSERT_EQ(cursor->getCursor(), CellCoord(9, 3));
    writeBytes(world.file("small.bpz"), setFile(1, 5, 3));
    // Loaded without a pointer move.
    world.runMenuItem("Open Puzzle Set...");
    world.choose(world.file("small.bpz"));
    ASSERT_EQ(world.doc()->getRows(), 5);
    EXPECT_EQ(cursor->getCursor(), CellCoord(-1, -1));
    Image* marker = world.ui.theme()->getImage(kImageMarker);
    world.ui.drawFrame();
    // The palette's marker only.
    EXPECT_EQ(world.ui.graphics()->of(marker).size(), 1u);
    // Nor does the layer itself draw a cell its board does not have.
    cursor->setCursor(9, 3);
    world.ui.drawFrame();
    EXPECT_EQ(world.ui.graphics()->of(marker).size(), 1u);
}

TEST(ScreenTest, ControlQInsideTheEditorQuitsCleanlyWithTheDialogUpAndTheBoxFocused) {
    EditorWorld world;
    world.openWithBoard();
    world.clickAt(725, 60);
    world.ui.key('q', 'q');
    world.runMenuItem("Resize Puzzle...");
    ASSERT_TRUE(world.editor->getSizeDialog()->isShown());
    BWTextBox* box = world.editor->getNameBox();
    ASSERT_TRUE(box->isFocused());
    world.ui.key(SDLK_q, 'q', KMOD_LCTRL);
    EXPECT_EQ(world.doc()->getName(), String("q")) << "the quit key types nothing";
    world.shutDown();
    EXPECT_EQ(world.lists(), world.emptyLists);
}

} // namespace
