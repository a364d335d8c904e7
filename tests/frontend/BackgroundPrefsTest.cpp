// The Background page and its import: the loading picture while the thumbnails come in and the
// tab shows, a thumbnail that fails, a close half-way through, the clicks that take a background
// out of the rotation, and imports that load, fail or arrive after the dialog closed.

#include <gtest/gtest.h>

#include <string>

#include "app/LoadingScreen.h"
#include "assets/ThemeSlots.h"
#include "frontend/BWPreferenceTab.h"
#include "frontend/BackgroundListBoxItem.h"
#include "settings/ImageInfoPref.h"
#include "settings/Preferences.h"
#include "tests/frontend/MenuTestSupport.h"
#include "ui/BWLabel.h"
#include "ui/BWListBox.h"

namespace {

// import() compares the platform's recorded call with this whole string, so a changed title or
// file pattern fails every test that goes through it.
const char kImportMessage[] =
    "open Background Image (*.bmp,*.png,*.jpg,*.jpeg,*.gif,*.tif,*.tiff) *";

// Each test calls open() before it uses these helpers, because they read the open dialog's
// Background page and the store behind it.
struct BackgroundTest : ::testing::Test, PrefsWorld {
    void showTab(PreferenceDialog::Tab tab) { click(dialog()->getTab(tab)); }
    BWListBox* grid() { return backgrounds()->getList(); }
    // The cast is unchecked and relies on the grid holding nothing but BackgroundListBoxItem
    // cells; at() turns an index past the end into an exception.
    BackgroundListBoxItem* cell(size_t index) {
        return static_cast<BackgroundListBoxItem*>(grid()->getItems().at(index).get());
    }
    // The "Import" button at (619, 380).
    void import(const std::string& path) {
        // Earlier calls are dropped so that the comparison sees only this click; a second import
        // in one test would otherwise find two "open" entries.
        ui.platform().clearCalls();
        clickAt(630, 390);
        // A failed ASSERT leaves only this helper, not the calling test: no path is chosen and the
        // caller carries on.
        ASSERT_EQ(ui.platform().callsStartingWith("open"),
                  (std::vector<std::string>{kImportMessage}));
        choose(path);
    }
    // Needs an import that has already started, since back() on an empty list is undefined.
    AssetGroup* lastImport() { return backgrounds()->getImportedGroups().back(); }
    std::vector<std::string> storePaths() {
        std::vector<std::string> paths;
        for (const RefPtr<ImageInfoPref>& entry : store->getBackgrounds()) {
            paths.push_back(entry->getPath().c_str());
        }
        return paths;
    }
    // Renders a whole frame as a side effect, then recognises the loading picture by its Image
    // pointer among that frame's draw calls.
    bool loadingDrawn() {
        Image* frame = ui.theme()->getImage(kImageLoadingFrame);
        for (const DrawCall& call : ui.drawFrame()) {
            if (call.image == frame) {
                return true;
            }
        }
        return false;
    }
};

// Delivers the thumbnails one at a time, so the page can be inspected between the first asset and
// the end of the group.
TEST_F(BackgroundTest, TheLoadingPictureShowsWhileTheThumbnailsLoadAndTheTabShows) {
    open();
    deliver(backgrounds()->getStartupGroup());
    AssetGroup* thumbnails = backgrounds()->getThumbnailGroup();
    const RefPtr<Image> picture = RefPtr<Image>::adopt(new FakeImage(100, 100));
    assets.deliverAsset(thumbnails, picture.get());
    EXPECT_FALSE(loadingDrawn()) << "not over the General tab";
    showTab(PreferenceDialog::kBackground);
    EXPECT_TRUE(loadingDrawn());
    EXPECT_EQ(std::string(backgrounds()->getStatusLabel()->getText().c_str()), "Please wait...");
    EXPECT_EQ(backgrounds()->getLoadingScreen()->getLoaded(), 1) << "the progress so far";
    showTab(PreferenceDialog::kSound);
    EXPECT_FALSE(loadingDrawn()) << "hidden with the tab";
    showTab(PreferenceDialog::kBackground);
    // Starts at 1 because the first asset was delivered above.
    for (size_t i = 1; i < thumbnails->size(); ++i) {
        assets.deliverAsset(thumbnails, picture.get());
    }
    EXPECT_TRUE(loadingDrawn());
    // Every asset has arrived by now, yet the picture stays until the group itself is reported
    // finished.
    assets.finishGroup(thumbnails);
    EXPECT_FALSE(loadingDrawn());
    EXPECT_EQ(std::string(backgrounds()->getStatusLabel()->getText().c_str()), "");
    EXPECT_EQ(grid()->getItems().size(), store->getBackgrounds().size());
    EXPECT_TRUE(cell(0)->isVisible()) << "laid out on the shown tab";
}

TEST_F(BackgroundTest, AThumbnailThatFailsLeavesGridAndStoreButNotTheGroup) {
    open();
    const std::vector<std::string> before = storePaths();
    // Entry 1 is about to go and after[1] is read below, so the list needs an entry behind it.
    ASSERT_GE(before.size(), 3u);
    const size_t entries = backgrounds()->getThumbnailGroup()->size();
    // The paths passed here are the ones that fail to load.
    loadPages({before[1]});
    std::vector<std::string> after = before;
    // The entries behind the failed one move up: with a, b, c and b failing, a, c remain and cell
    // 1 has to show c.
    after.erase(after.begin() + 1);
    EXPECT_EQ(storePaths(), after);
    EXPECT_EQ(grid()->getItems().size(), after.size());
    EXPECT_EQ(std::string(cell(1)->getPath().c_str()), after[1]);
    EXPECT_EQ(backgrounds()->getThumbnailGroup()->size(), entries);
    EXPECT_TRUE(messages().empty()) << "silently";
    // The next OK saves the store without it.
    ok();
    // A second Preferences object over the same folder shows what OK wrote to disk, not what the
    // first store holds in memory.
    Preferences reread(nullptr, String((folder.string() + "/").c_str()));
    std::vector<std::string> saved;
    for (const RefPtr<ImageInfoPref>& entry : reread.getBackgrounds()) {
        saved.push_back(entry->getPath().c_str());
    }
    EXPECT_EQ(saved, after);
}

TEST_F(BackgroundTest, ClosingHalfWayTakesTheLoadingPictureAndTheGroupGoesAtItsEnd) {
    const std::string listsBefore = std::to_string(ui.app()->getDrawHandlerCount());
    open();
    showTab(PreferenceDialog::kBackground);
    deliver(backgrounds()->getStartupGroup());
    AssetGroup* thumbnails = backgrounds()->getThumbnailGroup();
    const RefPtr<Image> picture = RefPtr<Image>::adopt(new FakeImage(100, 100));
    assets.deliverAsset(thumbnails, picture.get());
    assets.deliverAsset(thumbnails, picture.get());
    ASSERT_TRUE(loadingDrawn());
    // Noted while the group is still alive; the checks after finishGroup() need the id when the
    // group can no longer be asked.
    const int firstId = thumbnails->begin()->m_id;
    cancel();
    EXPECT_EQ(std::to_string(ui.app()->getDrawHandlerCount()), listsBefore);
    EXPECT_FALSE(loadingDrawn());
    // The rest arrives for nobody; the group's end frees it and what it held.
    const std::vector<RefPtr<ImageInfoPref>> entries = store->getBackgrounds();
    // Two thumbnails came in before the close, so the count resumes at 2, with one asset for each
    // store entry.
    for (size_t i = 2; i < entries.size(); ++i) {
        assets.deliverAsset(thumbnails, picture.get());
    }
    // Closing the dialog alone does not release the images; they stay until the group ends.
    EXPECT_NE(assets.getImage(firstId), nullptr);
    assets.finishGroup(thumbnails);
    EXPECT_EQ(assets.getImage(firstId), nullptr);
    for (const RefPtr<ImageInfoPref>& entry : store->getBackgrounds()) {
        EXPECT_EQ(entry->getImage(), nullptr) << "no thumbnail outlives its group";
    }
}

TEST_F(BackgroundTest, ALeftClickTogglesTheCrossAndOtherButtonsDoNothing) {
    open();
    loadPages();
    showTab(PreferenceDialog::kBackground);
    ImageInfoPref* entry = store->getBackgrounds()[0].get();
    ASSERT_TRUE(entry->isEnabled());
    Image* cross = ui.theme()->getImage(kImageCross);
    // Draws a fresh frame before counting, so each call reports the crosses that the current state
    // puts on screen.
    const auto crosses = [&] {
        ui.drawFrame();
        return ui.graphics()->of(cross).size();
    };
    EXPECT_EQ(crosses(), 0u);
    for (const int button : {2, 4}) {
        click(cell(0), button);
        EXPECT_TRUE(entry->isEnabled()) << button;
    }
    click(cell(0));
    EXPECT_FALSE(entry->isEnabled());
    // The cell and the store entry have to agree after a click, so both are asked.
    EXPECT_FALSE(cell(0)->isEnabled());
    EXPECT_EQ(crosses(), 1u);
    click(cell(0));
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(crosses(), 0u);
    // Taken out of the rotation at the next commit.
    click(cell(0));
    ok();
    // Compares pointers, not paths, so only this very entry has to be missing from the rotation.
    for (const RefPtr<ImageInfoPref>& kept : store->getRotation()) {
        EXPECT_NE(kept.get(), entry);
    }
}

TEST_F(BackgroundTest, AnImportIsTheLastCellEnabledAndTwiceGivesTwo) {
    open();
    loadPages();
    showTab(PreferenceDialog::kBackground);
    const size_t cells = grid()->getItems().size();
    const std::string path = "/home/player/Pictures/lake side.png";
    // With 10 cells at the start, the first pass expects 11 with the new one at index 10, the
    // second 12 and index 11. The same path is not merged with its earlier import.
    for (int time = 1; time <= 2; ++time) {
        import(path);
        deliver(lastImport(), 640, 480);
        ASSERT_EQ(grid()->getItems().size(), cells + size_t(time));
        BackgroundListBoxItem* last = cell(cells + size_t(time) - 1);
        EXPECT_EQ(std::string(last->getPath().c_str()), path);
        EXPECT_TRUE(last->isEnabled());
        const RefPtr<ImageInfoPref> entry = store->getBackgrounds().back();
        EXPECT_EQ(std::string(entry->getPath().c_str()), path);
        EXPECT_TRUE(entry->isEnabled());
        EXPECT_TRUE(entry->isImported());
    }
    // Cancel keeps both; they join the rotation at the next commit.
    cancel();
    EXPECT_EQ(storePaths().size(), cells + 2);
}

TEST_F(BackgroundTest, AFileThatDoesNotLoadIsReportedAndAddsNothing) {
    open();
    loadPages();
    showTab(PreferenceDialog::kBackground);
    const std::vector<std::string> before = storePaths();
    const size_t cells = grid()->getItems().size();
    import("/home/player/notes.txt");
    AssetGroup* group = lastImport();
    EXPECT_TRUE(group->begin()->m_external);
    // Naming the path in the last argument makes this asset fail; the size before it then plays no
    // part in the checks.
    deliver(group, 1, 1, {"/home/player/notes.txt"});
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Loading failed.: Failed loading background image.  "}));
    EXPECT_EQ(storePaths(), before);
    EXPECT_EQ(grid()->getItems().size(), cells);
    ui.key(13); // the message's button
    // An empty path, or a cancelled panel, starts nothing.
    const size_t groups = backgrounds()->getImportedGroups().size();
    import("");
    // Opens the panel once more without import(), because this time it is cancelled and no path is
    // chosen.
    clickAt(630, 390);
    cancelPanel();
    EXPECT_EQ(backgrounds()->getImportedGroups().size(), groups);
}

TEST_F(BackgroundTest, AnImportStillLoadingWhenTheDialogClosesAddsNothing) {
    open();
    loadPages();
    showTab(PreferenceDialog::kBackground);
    const std::vector<std::string> before = storePaths();
    import("/home/player/late.png");
    // Fetched before cancel(), while the page can still be asked for it; the delivery afterwards
    // then reaches a group whose dialog has closed.
    AssetGroup* group = lastImport();
    cancel();
    deliver(group, 64, 64);
    EXPECT_EQ(storePaths(), before);
    EXPECT_TRUE(messages().empty());
}

} // namespace
