// The Bloops page: the selected set's row at the build, the built-in previews read from the
// package and imports from the player's disk, the refused removal of a built-in set, removing
// the selected import, and an import whose preview fails.

#include <gtest/gtest.h>

#include <string>

#include "frontend/BWPreferenceTab.h"
#include "frontend/BloopBuilderListBoxItem.h"
#include "settings/PrefBloopItem.h"
#include "settings/Preferences.h"
#include "tests/frontend/MenuTestSupport.h"
#include "ui/BWListBox.h"

namespace {

// Drives the Bloops page with clicks and a faked file panel, then checks that the store's sets,
// the list's rows and the preview groups still agree. An import goes through the button, the panel
// and the chosen path, and adds one entry to each of the three. Its picture arrives separately,
// when a test calls deliver() on the newest group, so a set exists before its preview has loaded
// or failed. Rows and sets share their order: the built-in ones are 0 to 2 and the first import is
// 3.
const char kImportMessage[] =
    "open Bloop Image Files (*.bbd,*.bmp,*.png,*.jpg,*.jpeg,*.gif,*.tif,*.tiff) *";

// Opens the preferences, loads the pages and shows the Bloops tab before each test, so the clicks
// at fixed positions land on this page's buttons.
struct BloopsTest : ::testing::Test, PrefsWorld {
    void SetUp() override {
        open();
        loadPages();
        click(dialog()->getTab(PreferenceDialog::kBloops));
    }
    BWListBox* list() { return bloops()->getList(); }
    BloopBuilderListBoxItem* row(size_t index) {
        return static_cast<BloopBuilderListBoxItem*>(list()->getItems().at(index).get());
    }
    // "Import" at (620, 200) and "Remove Set" at (620, 235).
    void import(const std::string& path) {
        // Earlier calls are dropped so that the comparison sees only the panel this click opens.
        ui.platform().clearCalls();
        clickAt(630, 210);
        // A failed ASSERT leaves only this helper: the path is then not chosen, but the calling
        // test carries on.
        ASSERT_EQ(ui.platform().callsStartingWith("open"),
                  (std::vector<std::string>{kImportMessage}));
        choose(path);
    }
    void removeSet() { clickAt(630, 245); }
};

// Builds its own world instead of using the fixture, because the second set must be selected
// before the page is built and the fixture has already opened it by then.
TEST(BloopsPage, TheSelectedSetsRowIsSelectedAtTheBuildAndRowsAre45Apart) {
    PrefsWorld world;
    PrefBloopItem* second = world.store->getBloopSets()[1].get();
    world.store->setSelectedBloopSet(second);
    world.open();
    BWListBox* list = world.bloops()->getList();
    ASSERT_EQ(list->getItems().size(), 3u);
    BloopBuilderListBoxItem* row = static_cast<BloopBuilderListBoxItem*>(list->getItems()[1].get());
    EXPECT_EQ(list->getSelectedItem(), row);
    EXPECT_EQ(world.frontEnd.selectedPieceSetRow(*world.store), row);
    EXPECT_FALSE(row->isVisible()) << "hidden until the tab shows the list";
    world.click(world.dialog()->getTab(PreferenceDialog::kBloops));
    EXPECT_TRUE(row->isVisible());
    EXPECT_FLOAT_EQ(list->getItems()[1]->getPosition().y - list->getItems()[0]->getPosition().y,
                    45.0f);
}

TEST_F(BloopsTest, BuiltInPreviewsComeFromThePackageAndImportsFromTheDisk) {
    const std::vector<AssetGroup*> groups = bloops()->getPreviewGroups();
    // The built-in sets share one group of three entries, while each import gets a group of its
    // own with a single entry.
    ASSERT_EQ(groups.size(), 1u);
    import("/home/player/my sheet.png");
    ASSERT_EQ(bloops()->getPreviewGroups().size(), 2u);
    AssetGroup* imported = bloops()->getPreviewGroups().back();
    ASSERT_EQ(imported->size(), 1u);
    EXPECT_TRUE(imported->begin()->m_external);
    EXPECT_EQ(std::string(imported->begin()->m_path.c_str()), "/home/player/my sheet.png");
    // The three built-in sheets are members of the package, not files of the player's.
    ASSERT_EQ(groups[0]->size(), 3u);
    for (const AssetEntry& entry : *groups[0]) {
        EXPECT_FALSE(entry.m_external) << entry.m_path.c_str();
    }
    EXPECT_EQ(list()->getItems().size(), 4u);
    EXPECT_NE(list()->getSelectedItem(), row(3)) << "a new row is not selected";
}

// The refusal must leave both the list and the store at three, since a row without its set, or the
// reverse, would put the two out of step.
TEST_F(BloopsTest, RemovingABuiltInSetIsRefused) {
    ASSERT_EQ(list()->getSelectedItem(), row(0));
    removeSet();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Custom Bloop: You cannot remove the default bloop sets.  "}));
    EXPECT_EQ(list()->getItems().size(), 3u);
    EXPECT_EQ(store->getBloopSets().size(), 3u);
}

TEST_F(BloopsTest, RemovingTheSelectedImportSelectsTheFirstRowAndSet) {
    import("/home/player/stripes.png");
    deliver(bloops()->getPreviewGroups().back(), 512, 704);
    ASSERT_EQ(list()->getItems().size(), 4u);
    // A new import is not selected by itself, so its row is clicked first; the Remove Set button
    // acts on the selected row.
    click(row(3));
    PrefBloopItem* imported = store->getBloopSets()[3].get();
    EXPECT_EQ(store->getSelectedBloopSet(), imported);
    EXPECT_EQ(list()->getSelectedItem(), row(3));
    removeSet();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(list()->getItems().size(), 3u);
    EXPECT_EQ(store->getBloopSets().size(), 3u);
    EXPECT_EQ(store->getSelectedBloopSet(), store->getBloopSets()[0].get());
    EXPECT_EQ(list()->getSelectedItem(), row(0));
    // The store, the list and the front end are each asked for the selection, and all three must
    // have moved to the first set.
    EXPECT_EQ(frontEnd.selectedPieceSetRow(*store), row(0));
    // Cancel does not bring it back.
    cancel();
    // Removal takes effect at once, so cancelling the dialog still leaves three sets.
    EXPECT_EQ(store->getBloopSets().size(), 3u);
}

// The set is added when the path is chosen, before the picture is read. A failure is therefore
// only reported: the set keeps its path as its name and stays removable, so the player can take it
// off.
TEST_F(BloopsTest, APreviewThatFailsIsReportedAndItsSetStays) {
    import("/home/player/readme.txt");
    deliver(bloops()->getPreviewGroups().back(), 1, 1, {"/home/player/readme.txt"});
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Loading failed.: Invalid custom bloop image"}));
    ASSERT_EQ(store->getBloopSets().size(), 4u);
    EXPECT_EQ(std::string(store->getBloopSets()[3]->getName().c_str()), "/home/player/readme.txt");
    EXPECT_TRUE(store->getBloopSets()[3]->isRemovable());
    EXPECT_EQ(list()->getItems().size(), 4u);
}

// Covers both ways of choosing nothing: closing the panel, and a panel that returns an empty path.
// Neither may leave a set, a row or a preview group behind.
TEST_F(BloopsTest, ACancelledPanelOrAnEmptyPathAddsNoSet) {
    clickAt(630, 210);
    cancelPanel();
    import("");
    EXPECT_EQ(store->getBloopSets().size(), 3u);
    EXPECT_EQ(list()->getItems().size(), 3u);
    EXPECT_EQ(bloops()->getPreviewGroups().size(), 1u);
}

} // namespace
