// The main menu's choice of game: the coupling of its three switches, how a
// start goes on (tournament setup, continue offer, launch), the game number,
// the custom values and what entering and leaving put on the lists.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/ScreenIds.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "frontend/ContinueGameDialog.h"
#include "frontend/CustomDifficultyDialog.h"
#include "frontend/GameNumberDialog.h"
#include "frontend/PeekBloopDispatcher.h"
#include "game/GameMode.h"
#include "records/ProgressStore.h"
#include "settings/Preferences.h"
#include "tests/frontend/MenuTestSupport.h"
#include "tests/support/FakeImage.h"
#include "tests/support/FontGraphics.h"
#include "tests/support/PictureTheme.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TestApplication.h"
#include "ui/BWButton.h"
#include "ui/BWComboMenuOption.h"
#include "ui/BWDialog.h"
#include "ui/BWPanel.h"
#include "ui/BWSpinner.h"
#include "ui/BWTextBox.h"

namespace {

// What the menu shows: players/mode/difficulty, the visible mode switch and
// its value, and whether the difficulty switch and the edit button show.
std::string shown(const MainMenuState& menu) {
    std::string out = std::to_string(menu.getPlayers()) + "/" + std::to_string(menu.getMode()) +
                      "/" + std::to_string(menu.getDifficulty());
    if (menu.getSingleModeSwitch() != nullptr) {
        const bool multi = menu.getMultiModeSwitch()->isVisible();
        EXPECT_NE(multi, menu.getSingleModeSwitch()->isVisible());
        BWComboMenuOption* modes = multi ? menu.getMultiModeSwitch() : menu.getSingleModeSwitch();
        out += std::string(" switch ") + (multi ? "multi:" : "single:") +
               std::to_string(modes->getSelectedValue());
        out += menu.getDifficultySwitch()->isVisible() ? " diff" : "";
        out += menu.getEditButton()->isVisible() ? " edit" : "";
        EXPECT_EQ(menu.getPlayerSwitch()->getSelectedValue(), menu.getPlayers());
    }
    return out;
}

// Clicks the dialog's button with that text, through the pointer.
bool clickButton(UiApp& ui, BWDialog* dialog, const char* text) {
    float x1, y1, x2, y2;
    dialog->getContentBox(x1, y1, x2, y2);
    for (int y = static_cast<int>(y1); y < static_cast<int>(y2); ++y) {
        for (int x = static_cast<int>(x1); x < static_cast<int>(x2); x += 4) {
            auto* button = dynamic_cast<BWButton*>(dialog->controlAt(x, y));
            if (button != nullptr && std::string(button->getText().c_str()) == text) {
                const Vector3& offset = dialog->getContentOffset();
                ui.move(static_cast<int>(offset.x) + x + 2, static_cast<int>(offset.y) + y + 2);
                ui.press(1);
                ui.release(1);
                return true;
            }
        }
    }
    return false;
}

struct MenuFixture : ::testing::Test, MenuWorld {
    void enter() { menu->enter(ui.app()); }
};

TEST(MainMenuCoupling, TheSwitchesFollowEveryChoice) {
    struct Case {
        const char* what;
        int players, mode, difficulty; // the start
        char setter;                   // p, m or d
        int value;
        // With the program's modes (Single Game to Journey), and with every
        // mode on the switches.
        const char* expected;
        const char* expectedWithEveryMode;
    };
    const Case cases[] = {
        {"puzzle forces Medium and shows the editor", 0, 0, 4, 'm', 2, "0/2/2 switch single:2 edit",
         "0/2/2 switch single:2 edit"},
        {"journey hides both", 0, 1, 0, 'm', 3, "0/3/2 switch single:3", "0/3/2 switch single:3"},
        {"armageddon keeps the difficulty", 0, 0, 4, 'm', 1, "0/1/4 switch single:1 diff",
         "0/1/4 switch single:1 diff"},
        {"Medium stays after leaving Journey", 0, 3, 2, 'm', 1, "0/1/2 switch single:1 diff",
         "0/1/2 switch single:1 diff"},
        {"puzzle from multiplayer goes single", 1, 4, 3, 'm', 2, "0/2/2 switch single:2 edit",
         "0/2/2 switch single:2 edit"},
        {"spider from single player", 0, 0, 1, 'm', 4, "0/0/1 switch single:0 diff",
         "1/4/1 switch multi:4 diff"},
        {"multiplayer adopts what its switch shows", 0, 1, 3, 'p', 1, "0/1/3 switch single:1 diff",
         "1/4/3 switch multi:4 diff"},
        {"single player adopts its switch", 1, 5, 3, 'p', 0, "0/0/3 switch single:0 diff",
         "0/0/3 switch single:0 diff"},
        {"difficulty", 0, 0, 2, 'd', 5, "0/0/5 switch single:0 diff", "0/0/5 switch single:0 diff"},
    };
    for (const uint32_t modes : {kSinglePlayerModes, kEveryMode}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (modes == kEveryMode ? ", every mode" : ""));
            MenuWorld world(modes);
            RecordingMenu& m = *world.menu;
            m.setPlayers(c.players);
            m.setMode(c.mode);
            m.setDifficulty(c.difficulty);
            m.enter(world.ui.app());
            if (c.setter == 'p') {
                m.setPlayers(c.value);
            } else if (c.setter == 'm') {
                m.setMode(c.value);
            } else {
                m.setDifficulty(c.value);
            }
            EXPECT_EQ(shown(m), modes == kEveryMode ? c.expectedWithEveryMode : c.expected);
        }
    }
}

TEST_F(MenuFixture, SpiderFromSinglePlayerWhileTheOtherSwitchShowsTournament) {
    menu->setPlayers(1);
    menu->setMode(GameModes::kTournament);
    enter();
    menu->setMode(GameModes::kSingleGame);
    EXPECT_EQ(menu->getMultiModeSwitch()->getSelectedValue(), 5);
    menu->setMode(GameModes::kSpider);
    EXPECT_EQ(shown(*menu), "1/4/2 switch multi:4 diff");
    menu->startGame();
    EXPECT_FALSE(menu->getTournamentSetupDialog()->isShown());
    ASSERT_EQ(menu->launches.size(), 1u);
    EXPECT_EQ(menu->launches[0].mode, 4);
    EXPECT_EQ(menu->launches[0].players, 1);
}

TEST(MainMenuCoupling, SettersBeforeTheControlsOnlyStoreAndEnterAppliesThem) {
    // The order a choice file gives them in.
    struct Case {
        int players, mode, difficulty;
        const char* expected;
    };
    const Case cases[] = {{1, 5, 3, "1/5/3 switch multi:5 diff"},
                          {0, 4, 1, "1/4/1 switch multi:4 diff"},
                          {0, 2, 4, "0/2/4 switch single:2 edit"}};
    for (const Case& c : cases) {
        MenuWorld world;
        world.menu->setPlayers(c.players);
        world.menu->setMode(c.mode);
        world.menu->setDifficulty(c.difficulty);
        EXPECT_EQ(world.menu->getPlayerSwitch(), nullptr);
        world.menu->enter(world.ui.app());
        EXPECT_EQ(shown(*world.menu), c.expected) << c.players << c.mode << c.difficulty;
    }
}

TEST(MainMenuModes, OnlyModesWithRulesAreOffered) {
    EXPECT_EQ(MainMenuState::getPlayableModes(), kEveryMode)
        << "the program starts with every mode";
    const uint32_t playable = MainMenuState::getPlayableModes();
    MainMenuState::setPlayableModes(kSinglePlayerModes);
    UiApp ui;
    for (int slot = kImageMenuBackdrop; slot <= kImageScoreBoxMiddle; ++slot) {
        ui.theme()->setImage(slot, 40, 20);
    }
    MainMenuState menu(ui.app());
    // A choice file of a mode without rules falls back to Single Game.
    menu.setPlayers(1);
    menu.setMode(GameModes::kTournament);
    menu.setDifficulty(3);
    menu.enter(ui.app());
    EXPECT_EQ(menu.getPlayers(), 0);
    EXPECT_EQ(menu.getMode(), 0);
    EXPECT_EQ(menu.getDifficulty(), 3);
    EXPECT_FALSE(menu.getPlayerSwitch()->isVisible());
    EXPECT_FALSE(menu.getEditButton()->isVisible());
    // No game screen yet: Start is not offered at all.
    EXPECT_EQ(menu.getPanel()->controlAt(400, 270), nullptr);
    // The mode switch steps through the four single-player modes and back.
    for (const int expected : {1, 2, 3, 0}) {
        menu.getSingleModeSwitch()->click(ui.app(), 1);
        EXPECT_EQ(menu.getMode(), expected);
        EXPECT_EQ(menu.getEditButton()->isVisible(), expected == 2) << expected;
    }
    menu.setMode(GameModes::kSpider);
    EXPECT_EQ(menu.getMode(), 0);
    menu.leave(ui.app());
    MainMenuState::setPlayableModes(playable);
}

TEST(MainMenuStart, TheSetupTheOfferOrStraightIn) {
    enum Outcome { kLaunch, kOffer, kSetup };
    struct Case {
        const char* what;
        int mode;
        int storedScore; // -1: no record
        Outcome outcome;
        Outcome outcomeWithEveryMode;
        int launchedMode;
    };
    // Puzzle without a current set is keyed under extra 0.
    const Case cases[] = {
        {"single game", 0, -1, kLaunch, kLaunch, 0},
        {"armageddon", 1, -1, kLaunch, kLaunch, 1},
        {"puzzle saved with no score", 2, 0, kLaunch, kLaunch, 2},
        {"puzzle saved", 2, 1, kOffer, kOffer, 2},
        {"journey saved", 3, 250, kOffer, kOffer, 3},
        {"journey fresh", 3, -1, kLaunch, kLaunch, 3},
        // A tournament never offers to continue, whatever is stored; with
        // the program's modes the choice falls back to Single Game.
        {"tournament", 5, 7, kLaunch, kSetup, 0},
    };
    for (const uint32_t modes : {kSinglePlayerModes, kEveryMode}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (modes == kEveryMode ? ", every mode" : ""));
            ProgressStore* store = ProgressStore::instance();
            MenuWorld world(modes);
            RecordingMenu& menu = *world.menu;
            menu.enter(world.ui.app());
            menu.setMode(c.mode);
            // Stored for the mode asked for, whatever the menu made of it.
            const GameTypeKey key(c.mode >= 4 ? 1 : 0, c.mode, menu.getDifficulty());
            if (c.storedScore >= 0) {
                store->get(key, 0)[1] = c.storedScore;
            }
            menu.startGame();
            const Outcome outcome = modes == kEveryMode ? c.outcomeWithEveryMode : c.outcome;
            EXPECT_EQ(menu.getContinueDialog()->isShown(), outcome == kOffer);
            EXPECT_EQ(menu.getTournamentSetupDialog()->isShown(), outcome == kSetup);
            ASSERT_EQ(menu.launches.size(), outcome == kLaunch ? 1u : 0u);
            if (outcome == kLaunch) {
                EXPECT_EQ(menu.launches[0].mode, c.launchedMode);
                EXPECT_EQ(menu.launches[0].continueGame, 0);
            }
            if (c.storedScore >= 0) {
                store->get(key, 0)[1] = 0;
            }
        }
    }
}

TEST_F(MenuFixture, TheOfferedButtonsLaunchAfterClosingTheQuestion) {
    enter();
    ProgressStore::instance()->get(GameTypeKey(0, 3, 2), 0)[1] = 3;
    menu->setMode(GameModes::kJourney);
    for (const char* button : {"Start New Game", "Continue Game"}) {
        menu->startGame();
        ContinueGameDialog* dialog = menu->getContinueDialog();
        ASSERT_TRUE(dialog->isShown());
        // Return and Escape do nothing: the question waits for a button.
        ui.key(13, '\r');
        ui.key(27, 27);
        EXPECT_TRUE(dialog->isShown());
        ASSERT_TRUE(clickButton(ui, dialog->getDialog(), button)) << button;
        EXPECT_FALSE(dialog->isShown());
        // Showing twice adds it once: one hide takes it off entirely.
        dialog->show();
        dialog->show();
        dialog->hide();
        EXPECT_FALSE(dialog->isShown());
    }
    ASSERT_EQ(menu->launches.size(), 2u);
    EXPECT_EQ(menu->launches[0].continueGame, 0);
    EXPECT_EQ(menu->launches[1].continueGame, 1);
}

TEST_F(MenuFixture, AFixedNumberServesOneLaunchAndTheLastSeedIsKept) {
    enter();
    EXPECT_EQ(menu->getLastSeed(), -1);
    menu->setSeed(123);
    EXPECT_TRUE(menu->isSeedFixed());
    menu->launch(false);
    EXPECT_FALSE(menu->isSeedFixed());
    EXPECT_EQ(menu->launches.back().seed, 123u);
    EXPECT_EQ(menu->getLastSeed(), 123);
    menu->launch(false);
    EXPECT_EQ(menu->getLastSeed(), static_cast<int>(menu->launches.back().seed));
    // "Replay" before any launch passes -1, which folds to game 0.
    menu->setSeed(-1);
    menu->launch(false);
    EXPECT_EQ(menu->launches.back().seed, 0u);
}

TEST_F(MenuFixture, LaunchCopiesTheCustomValuesOrTheirDefaults) {
    menu->launch(false); // before the first entry: no dialog yet
    enter();
    menu->getCustomDifficultyDialog()->getColumnsSpinner()->setValue(12);
    menu->launch(false);
    ASSERT_EQ(menu->launches.size(), 2u);
    for (const GameParams& p : menu->launches) {
        EXPECT_EQ(p.customRows, 14);
        EXPECT_EQ(p.customStartingRows, 7);
        EXPECT_EQ(p.customSkulls, 0);
        EXPECT_EQ(p.customDangerSteps, 10);
        EXPECT_EQ(p.tournamentPlayers, 2);
        EXPECT_EQ(p.tournamentRounds, 3);
    }
    EXPECT_EQ(menu->launches[0].customColumns, 10);
    EXPECT_EQ(menu->launches[1].customColumns, 12);
}

TEST_F(MenuFixture, CustomDialogStartingRowsFollowRowsDownOnly) {
    enter();
    CustomDifficultyDialog* dialog = menu->getCustomDifficultyDialog();
    BWSpinner* rows = dialog->getRowsSpinner();
    BWSpinner* starting = dialog->getStartingRowsSpinner();
    // From the start, starting rows stay below the 14 rows.
    EXPECT_EQ(starting->getMaximum(), 13);
    starting->setValue(29);
    starting->setValue(14);
    EXPECT_EQ(dialog->getStartingRows(), 7);
    starting->setValue(13);
    EXPECT_EQ(dialog->getStartingRows(), 13);
    starting->setValue(7);
    rows->setValue(5);
    EXPECT_EQ(dialog->getRows(), 5);
    EXPECT_EQ(dialog->getStartingRows(), 4);
    starting->setValue(29);
    EXPECT_EQ(dialog->getStartingRows(), 4);
    rows->setValue(20);
    EXPECT_EQ(dialog->getStartingRows(), 4);
    // A new visit brings the defaults back.
    menu->leave(ui.app());
    enter();
    dialog = menu->getCustomDifficultyDialog();
    EXPECT_EQ(dialog->getRows(), 14);
    EXPECT_EQ(dialog->getStartingRows(), 7);
    EXPECT_EQ(dialog->getStartingRowsSpinner()->getMaximum(), 13);
}

TEST(GameNumberText, OnlyPlainDigitsAreANumber) {
    struct Case {
        const char* text;
        bool valid;
        int32_t number;
    };
    const Case cases[] = {{"123", true, 123},
                          {"", true, 0},
                          {"12a", false, 0},
                          {"-5", false, 0},
                          {" 7", false, 0},
                          {"99999999999", true, 2147483647},
                          {"2147483647", true, 2147483647},
                          {"\xE9", false, 0},
                          {"0007", true, 7}};
    for (const Case& c : cases) {
        int32_t number = -42;
        EXPECT_EQ(GameNumberDialog::parseGameNumber(String(c.text), number), c.valid) << c.text;
        EXPECT_EQ(number, c.valid ? c.number : -42) << c.text;
    }
}

TEST_F(MenuFixture, GameNumberDialogFixesTheNumberAndKeepsItsText) {
    enter();
    GameNumberDialog* dialog = menu->getGameNumberDialog();
    struct Case {
        const char* text;
        bool fixes;
    };
    for (const Case& c : {Case{"12a", false}, Case{"123", true}}) {
        menu->showGameNumberDialog();
        ASSERT_TRUE(dialog->isShown());
        EXPECT_TRUE(dialog->getTextBox()->isFocused());
        dialog->getTextBox()->setText(String(c.text));
        ui.key(13, '\r'); // Return presses "Use This Game"
        EXPECT_FALSE(dialog->isShown()) << c.text;
        EXPECT_EQ(menu->isSeedFixed(), c.fixes) << c.text;
    }
    // Leaving hides it and keeps the object and its text.
    menu->showGameNumberDialog();
    menu->leave(ui.app());
    EXPECT_FALSE(dialog->isShown());
    enter();
    EXPECT_EQ(menu->getGameNumberDialog(), dialog);
    EXPECT_STREQ(dialog->getTextBox()->getText().c_str(), "123");
}

TEST_F(MenuFixture, EnterAndLeaveLeaveTheListsAsTheyWere) {
    enter();
    EXPECT_TRUE(menu->getPeekDispatcher()->isAttached());
    EXPECT_NE(menu->getPanel(), nullptr);
    // The panel takes the pointer: the start picture lights up under it.
    ui.move(400, 270);
    EXPECT_NE(menu->getPanel()->getHoveredControl(), nullptr);
    menu->leave(ui.app());
    EXPECT_FALSE(menu->getPeekDispatcher()->isAttached());
    EXPECT_EQ(menu->getPanel(), nullptr);
    EXPECT_EQ(menu->getContinueDialog(), nullptr);
    EXPECT_EQ(menu->getCustomDifficultyDialog(), nullptr);
    // A second leave (the program's exit from another screen) does nothing.
    menu->leave(ui.app());
    EXPECT_FALSE(menu->getPeekDispatcher()->isAttached());
    // The menu draws nothing once it has left.
    EXPECT_TRUE(ui.drawFrame().empty());
}

// The menu as the program runs it: a settings store, a recording sound
// player and the real theme over a detached asset manager, whose groups the
// test fills with stand-ins, so that the menu is entered by its own screen
// switch.
class SwitchedMenuApp : public TestApplication {
public:
    SwitchedMenuApp() : m_assets(getResourcePath(""), AssetManager::Detached{}) {
        setTheme(RefPtr<Theme>::adopt(new Theme(&m_assets, "default")).get());
    }
    ~SwitchedMenuApp() override {
        // The real theme's groups go while their manager lives.
        setTheme(RefPtr<Theme>::adopt(new PictureTheme()).get());
    }

    AssetManager* getAssetManager() override { return &m_assets; }
    Graphics* getGraphics() override { return &m_graphics; }
    void captureMouse(bool) override {}

    // Every entry of a queued group arrives (sounds for the theme's sound
    // files), then the group is loaded.
    void deliver(AssetGroup* group) {
        for (AssetEntry& entry : *group) {
            const std::string path = entry.m_path.c_str();
            const bool sound = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
            const RefPtr<Asset> asset =
                sound ? RefPtr<Asset>::adopt(new SlotSound(slotOf(entry.m_id)))
                      : RefPtr<Asset>::adopt(new FakeImage(40, 20));
            m_assets.deliverAsset(group, asset.get());
        }
        m_assets.finishGroup(group);
    }
    // What stands on the three lists, as "draw/input/update".
    std::string lists() const {
        return std::to_string(getDrawHandlerCount()) + "/" +
               std::to_string(getInputHandlerCount()) + "/" +
               std::to_string(getUpdateHandlerCount());
    }

private:
    // The theme slot bound to an asset id, so that the recording player can
    // tell which sound played.
    int slotOf(int id) {
        for (int slot = 0; slot < kThemeSlotCount; ++slot) {
            if (getTheme()->getAssetId(slot) == id) {
                return slot;
            }
        }
        return -1;
    }

    FontGraphics m_graphics;
    AssetManager m_assets;
};

// Activated as at start-up, then its two groups arrive and it is entered.
void switchIn(SwitchedMenuApp& app, MainMenuState& menu) {
    menu.activate(nullptr, nullptr);
    app.deliver(app.getTheme()->getGroup(ScreenIds::kMainMenu));
    app.deliver(menu.getAssetGroup());
}

TEST(MainMenuEnterLeave, TheListsAfterEachEnterAndLeave) {
    SwitchedMenuApp app;
    {
        MainMenuState menu(&app);
        EXPECT_EQ(app.lists(), "0/0/0");
        menu.activate(nullptr, nullptr);
        EXPECT_EQ(app.lists(), "1/1/0") << "the loading screen";
        app.deliver(app.getTheme()->getGroup(ScreenIds::kMainMenu));
        EXPECT_EQ(app.lists(), "1/1/0") << "still waiting for the menu's own group";
        app.deliver(menu.getAssetGroup());
        // The picture, the panel and the countdown draw, the panel takes
        // input, the peeks and the countdown are updated; the loading screen
        // is gone.
        EXPECT_EQ(app.lists(), "3/1/2");
        menu.leave(&app);
        EXPECT_EQ(app.lists(), "0/0/0");
        menu.leave(&app);
        EXPECT_EQ(app.lists(), "0/0/0") << "a second leave takes nothing more off";
        menu.enter(&app);
        EXPECT_EQ(app.lists(), "3/1/2") << "a second visit, not doubled";
        menu.leave(&app);
        EXPECT_EQ(app.lists(), "0/0/0");
        menu.enter(&app);
    }
    EXPECT_EQ(app.lists(), "0/0/0") << "destroyed while current, the menu takes its own off";
}

TEST(MainMenuEnterLeave, PleasePlaysOncePerRunOnlyWhenWanted) {
    const struct {
        int32_t value;
        int plays;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SwitchedMenuApp app;
        app.getPreferences()->setValue(kPrefPleaseSound, c.value);
        MainMenuState menu(&app);
        switchIn(app, menu);
        RecordingSoundPlayer* sound = app.getRecordingSoundPlayer();
        EXPECT_EQ(sound->countOf(kSoundPlease), c.plays);
        // Back from a game: the menu is entered again in the same run.
        menu.leave(&app);
        menu.enter(&app);
        menu.leave(&app);
        menu.enter(&app);
        EXPECT_EQ(sound->countOf(kSoundPlease), c.plays);
        EXPECT_EQ(sound->getPlayed().size(), static_cast<size_t>(c.plays));
        menu.leave(&app);
    }
}

} // namespace
