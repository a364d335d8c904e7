// The tournament setup dialog on the main menu, driven by the pointer: its
// first values and limits, the values kept over Cancel and reset by a new
// visit, and Play, which closes the dialog before it launches (a switch that
// needs no loading leaves the menu, and deletes the dialog, inside the
// launch). Spider needs no setup.

#include <gtest/gtest.h>

#include <string>

#include "app/ScreenIds.h"
#include "frontend/TournamentSetupDialog.h"
#include "game/GameMode.h"
#include "tests/frontend/MenuTestSupport.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWSpinner.h"

namespace {

// A menu whose game screen needs no loading: the switch leaves the menu at
// once, as the screen machine does then.
class LeavingMenu : public MainMenuState {
public:
    explicit LeavingMenu(Application* app) : MainMenuState(app) {}
    std::vector<GameParams> launches;

protected:
    void switchToGame(GameParams& params) override {
        launches.push_back(params);
        leave(getApplication());
    }
};

struct SetupFixture : ::testing::Test, MenuWorld {
    TournamentSetupDialog* setup() { return menu->getTournamentSetupDialog(); }
    void startTournament() {
        menu->enter(ui.app());
        menu->setMode(GameModes::kTournament);
        menu->startGame();
    }
    // A press and release on the control at (x, y) of the dialog's content.
    void clickAt(BWDialog* dialog, float x, float y) {
        const Vector3& offset = dialog->getContentOffset();
        ui.move(static_cast<int>(offset.x + x), static_cast<int>(offset.y + y));
        ui.press(1);
        ui.release(1);
    }
    // One step of a spinner's arrow, by the pointer.
    void stepSpinner(BWSpinner* spinner, bool up, int times = 1) {
        const Vector3& at = spinner->getPosition();
        const float half = spinner->getHeight() / 2.0f;
        for (int i = 0; i < times; ++i) {
            clickAt(setup()->getDialog(), at.x + spinner->getWidth() - 3.0f - 5.0f,
                    at.y + (up ? half - 3.0f : half + 3.0f));
        }
    }
    void clickButton(BWButton* button) {
        const Vector3& at = button->getPosition();
        clickAt(setup()->getDialog(), at.x + 4.0f, at.y + 4.0f);
    }
};

} // namespace

TEST_F(SetupFixture, FirstTwoAndThreeWithinTheirLimits) {
    startTournament();
    ASSERT_TRUE(setup()->isShown());
    EXPECT_TRUE(menu->launches.empty());
    EXPECT_EQ(setup()->getPlayers(), 2);
    EXPECT_EQ(setup()->getRounds(), 3);
    stepSpinner(setup()->getPlayersSpinner(), false, 3);
    EXPECT_EQ(setup()->getPlayers(), 2) << "no fewer than 2 players";
    stepSpinner(setup()->getPlayersSpinner(), true, 9);
    EXPECT_EQ(setup()->getPlayers(), 8) << "no more than 8";
    stepSpinner(setup()->getRoundsSpinner(), true, 3);
    EXPECT_EQ(setup()->getRounds(), 4) << "no more than 4 rounds";
    stepSpinner(setup()->getRoundsSpinner(), false, 6);
    EXPECT_EQ(setup()->getRounds(), 1) << "no fewer than 1";
}

TEST_F(SetupFixture, CancelKeepsTheValuesForTheVisitAndANewVisitStartsAgain) {
    startTournament();
    stepSpinner(setup()->getPlayersSpinner(), true, 3);
    ASSERT_EQ(setup()->getPlayers(), 5);
    clickButton(setup()->getCancelButton());
    EXPECT_FALSE(setup()->isShown());
    EXPECT_TRUE(menu->launches.empty());
    menu->startGame();
    ASSERT_TRUE(setup()->isShown());
    EXPECT_EQ(setup()->getPlayers(), 5);
    // Any launch reads the numbers, whatever the mode.
    menu->launch(false);
    EXPECT_EQ(menu->launches.back().tournamentPlayers, 5);
    EXPECT_EQ(menu->launches.back().tournamentRounds, 3);

    menu->leave(ui.app());
    EXPECT_EQ(setup(), nullptr);
    menu->enter(ui.app());
    EXPECT_EQ(setup()->getPlayers(), 2);
    EXPECT_FALSE(setup()->isShown());
}

TEST_F(SetupFixture, PlayClosesThenLaunchesWithTheShownNumbers) {
    startTournament();
    stepSpinner(setup()->getPlayersSpinner(), true, 2);
    stepSpinner(setup()->getRoundsSpinner(), false, 1);
    const int redraws = ui.redraws();
    clickButton(setup()->getPlayButton());
    EXPECT_GT(ui.redraws(), redraws);
    EXPECT_FALSE(setup()->isShown());
    ASSERT_EQ(menu->launches.size(), 1u);
    EXPECT_EQ(menu->launches[0].mode, 5);
    EXPECT_EQ(menu->launches[0].players, 1);
    EXPECT_EQ(menu->launches[0].tournamentPlayers, 4);
    EXPECT_EQ(menu->launches[0].tournamentRounds, 2);
}

TEST(TournamentSetup, PlayUnderAnImmediateSwitchLeavesNothingShown) {
    MenuWorld world;
    LeavingMenu menu(world.ui.app());
    menu.setTransition(ScreenIds::kGame, &menu);
    menu.enter(world.ui.app());
    menu.setMode(GameModes::kTournament);
    menu.startGame();
    TournamentSetupDialog* setup = menu.getTournamentSetupDialog();
    ASSERT_TRUE(setup->isShown());
    const int32_t draws = world.ui.app()->getDrawHandlerCount();
    BWButton* play = setup->getPlayButton();
    const Vector3& offset = setup->getDialog()->getContentOffset();
    world.ui.move(static_cast<int>(offset.x + play->getPosition().x + 4.0f),
                  static_cast<int>(offset.y + play->getPosition().y + 4.0f));
    world.ui.press(1);
    world.ui.release(1);
    ASSERT_EQ(menu.launches.size(), 1u);
    EXPECT_EQ(menu.launches[0].tournamentPlayers, 2);
    EXPECT_EQ(menu.getTournamentSetupDialog(), nullptr) << "the menu was left";
    EXPECT_LT(world.ui.app()->getDrawHandlerCount(), draws);
    world.ui.advance(16);
}

TEST_F(SetupFixture, SpiderLaunchesAtOnce) {
    menu->enter(ui.app());
    menu->setMode(GameModes::kSpider);
    menu->startGame();
    EXPECT_FALSE(setup()->isShown());
    ASSERT_EQ(menu->launches.size(), 1u);
    EXPECT_EQ(menu->launches[0].mode, 4);
    EXPECT_EQ(menu->launches[0].players, 1);
}
