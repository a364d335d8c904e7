/*
 * Drives the preferences dialog, the main menu and a game without a real asset loader, for tests
 * that click controls and inspect the outcome. The constructor wires fake pictures, sound and
 * assets into the app before the preferences are initialised; the destructor takes them away in
 * roughly the reverse order. Assets arrive only when a helper delivers them, so a test decides
 * when loading finishes and which paths fail. enterMenu() and startGame() each make a screen the
 * current state of the preferences, and the clicking helpers all end in clickAt().
 */
#include "app/ScreenIds.h"
#include "assets/ThemeSlots.h"
#include "tests/frontend/MenuTestSupport.h"

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/SingleGameRules.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/ScratchFile.h"
#include "ui/BWButton.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace {

// Single Game rules whose levels name their own track.
class TrackRules : public SingleGameRules {
public:
    TrackRules(const GameParams& params, const std::string& track)
        : SingleGameRules(params), m_track(track.c_str()) {}
    String getMusicPath() const override { return m_track; }

private:
    String m_track;
};

struct SlotSize {
    int slot, width, height;
};
// The dialog's pictures at the art's sizes, the loading picture and the pause picture.
const SlotSize kPrefsSlots[] = {
    {kImageLoadingFrame, 800, 600},     {kImageLoadingBar, 400, 20},
    {kImageCheeseIcon, 32, 24},         {kImageScoreBoxCorner, 8, 8},
    {kImageScoreBoxTopEdge, 8, 8},      {kImageScoreBoxSideEdge, 8, 8},
    {kImageScoreBoxMiddle, 8, 8},       {kImageDialogBackdrop, 480, 500},
    {kImagePrefsHeader, 300, 48},       {kImageAppIcon, 64, 64},
    {kImageAppearanceWindow, 440, 300}, {kImageCross, 100, 100},
    {kImagePaused, 300, 200},
};

// One instance serves every game in the process and outlives them all, so the lookup pointer that
// startGame() hands out stays valid.
FakeTheme& gameSounds() {
    static FakeTheme sounds;
    return sounds;
}

} // namespace

// Reads the track that startGame() stored; the puzzle set choice plays no part.
RefPtr<Rules> TrackedGame::makeRules(GameParams& params, const PuzzleSetChoice&) {
    return RefPtr<Rules>::adopt(new TrackRules(params, track));
}

PrefsWorld::PrefsWorld() : assets(ui.app()->getResourcePath(""), AssetManager::Detached{}) {
    // Each slot gets its own width, so pictures can be told apart by size: slot 10 would be 50 by
    // 23.
    for (int slot = kImageMenuBackdrop; slot <= kImageEditLabel + 1; ++slot) {
        ui.theme()->setImage(slot, 40 + slot, 20 + slot % 7);
    }
    // Comes after the general loop so that the sizes in the table win for a slot set by both.
    for (const SlotSize& size : kPrefsSlots) {
        ui.theme()->setImage(size.slot, size.width, size.height);
    }
    ui.setSoundPlayer(&sound);
    ui.setAssetManager(&assets);
    folder = scratch.path();
    store = new Preferences(ui.app(), String((folder.string() + "/").c_str()));
    ui.app()->setPreferences(store);
    store->init();
    store->setFrontEnd(&frontEnd);
    // Drops whatever the setup logged, so a test counts only its own sounds.
    sound.log.clear();
    gameParams.seed = 12345;
    gameParams.difficulty = 0;
}

PrefsWorld::~PrefsWorld() {
    if (store->isDialogOpen()) {
        store->closeDialog();
    }
    MessageDialog::closeOpenBoxes(ui.app());
    // A test may already have left and reset its game. Otherwise the group is unloaded before the
    // reset, since it is obtained from the game.
    if (game) {
        game->leave(ui.app());
        assets.unloadGroup(game->getAssetGroup());
        game.reset();
    }
    if (menu) {
        menu->leave(ui.app());
        menu.reset();
        // These settings are static and would otherwise carry over from enterMenu() into the next
        // test.
        MainMenuState::setPlayableModes(1);
        MainMenuState::setEditorOffered(false);
    }
    // The state it pointed to was destroyed above.
    store->setCurrentState(nullptr);
    ui.app()->setPreferences(nullptr);
    // What the pages gave up while it was still queued goes with the stop.
    assets.shutdown();
    ui.setSoundPlayer(nullptr);
    ui.setAssetManager(nullptr);
}

void PrefsWorld::deliver(AssetGroup* group, int width, int height,
                         const std::vector<std::string>& failing) {
    // The paths are gathered first, so the group is not being iterated while deliveries act on it.
    std::vector<String> paths;
    for (const AssetEntry& entry : *group) {
        paths.push_back(entry.m_path);
    }
    for (const String& path : paths) {
        const bool fails =
            std::find(failing.begin(), failing.end(), std::string(path.c_str())) != failing.end();
        if (fails) {
            // Neither delivery call takes a path; results match assets by the group's order alone,
            // so each path needs exactly one call.
            assets.deliverFailure(group);
        } else {
            const RefPtr<Image> image = RefPtr<Image>::adopt(new FakeImage(width, height));
            assets.deliverAsset(group, image.get());
        }
    }
    assets.finishGroup(group);
}

// The failing paths apply to thumbnails and previews, not to the startup group.
void PrefsWorld::loadPages(const std::vector<std::string>& failing) {
    BackgroundPrefs* page = backgrounds();
    deliver(page->getStartupGroup());
    deliver(page->getThumbnailGroup(), 100, 100, failing);
    const std::vector<AssetGroup*> previews = bloops()->getPreviewGroups();
    for (AssetGroup* group : previews) {
        // Preview groups in any other state are skipped, as they are not waiting for a delivery.
        if (group->getState() == AssetGroup::kQueued) {
            deliver(group, 512, 704, failing);
        }
    }
}

void PrefsWorld::ok() {
    click(dialog()->getOkButton());
    ui.advance(16);
}

void PrefsWorld::cancel() {
    click(dialog()->getCancelButton());
    ui.advance(16);
}

void PrefsWorld::click(BWControl* control, int button) {
    // With position (100, 50), anchor (10, 5) and size 40 by 20, the corner is (90, 45) and the
    // click lands at (110, 55).
    const Vector3 corner = control->getPosition() - control->getAnchor();
    clickAt(corner.x + control->getWidth() / 2, corner.y + control->getHeight() / 2, button);
}

void PrefsWorld::clickAt(float x, float y, int button) {
    ui.move(static_cast<int>(x), static_cast<int>(y));
    ui.press(button);
    ui.release(button);
}

void PrefsWorld::choose(const std::string& path) {
    FakePlatform& platform = ui.platform();
    ASSERT_NE(platform.pendingCompletion, nullptr) << "no file panel is open";
    const FileDialogCompletion completion = platform.pendingCompletion;
    // Cleared before the call, so a panel opened by the completion itself is not wiped out
    // afterwards.
    platform.pendingCompletion = nullptr;
    completion(platform.pendingContext, true, String(path.data(), uint32_t(path.size())));
}

void PrefsWorld::cancelPanel() {
    FakePlatform& platform = ui.platform();
    ASSERT_NE(platform.pendingCompletion, nullptr) << "no file panel is open";
    const FileDialogCompletion completion = platform.pendingCompletion;
    platform.pendingCompletion = nullptr;
    completion(platform.pendingContext, false, String());
}

void PrefsWorld::enterMenu() {
    MainMenuState::setPlayableModes(0x3F);
    MainMenuState::setEditorOffered(true);
    menu = std::make_unique<RecordingMenu>(ui.app());
    // The game transition leads back to the menu itself, so no game screen has to exist.
    menu->setTransition(ScreenIds::kGame, menu.get());
    menu->enter(ui.app());
    store->setCurrentState(menu.get());
}

void PrefsWorld::startGame(const std::string& track) {
    game = std::make_unique<TrackedGame>(ui.app());
    // Must precede prepare(), because makeRules() reads it.
    game->track = track;
    game->prepare(ui.app(), &gameParams);
    AssetGroup* own = game->getAssetGroup();
    assets.loadGroupAsync(own, nullptr);
    const size_t sheets = own->size();
    for (size_t i = 0; i < sheets; ++i) {
        const RefPtr<Image> sheet = RefPtr<Image>::adopt(new FakeImage(512, 512));
        assets.deliverAsset(own, sheet.get());
    }
    assets.finishGroup(own);
    game->enter(ui.app());
    game->getGame()->setSoundLookup(&gameSounds());
    store->setCurrentState(game.get());
    // Through the fade-in.
    for (int i = 0; i < 40; ++i) {
        ui.advance(16);
    }
}
