// The statistics panel: what it shows of a profile, and its "Close", which
// destroys the panel from inside its own button's click.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "assets/ThemeSlots.h"
#include "frontend/ProfileStatsDialog.h"
#include "records/Profile.h"
#include "tests/support/AppHarness.h"
#include "tests/support/UiHarness.h"
#include "ui/BWButton.h"

namespace {

struct StatsWorld {
    StatsWorld() { ui.theme()->setImage(kImageDialogBackdrop, 64, 64); }
    // The texts drawn in one frame, in order.
    std::vector<std::string> texts() {
        std::vector<std::string> result;
        for (const DrawCall& call : ui.drawFrame()) {
            if (call.op == "text") {
                result.push_back(call.text);
            }
        }
        return result;
    }
    UiApp ui;
};

TEST(ProfileStats, ShowsTheProfileAsItWasWhenBuilt) {
    const struct {
        int32_t played;
        int32_t won;
        const char* percentage;
    } cases[] = {
        {0, 0, "Win Percentage: 100%"}, {3, 2, "Win Percentage: 66%"},
        {3, 1, "Win Percentage: 33%"},  {7, 7, "Win Percentage: 100%"},
        {5, 0, "Win Percentage: 0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        StatsWorld w;
        Profile profile("Ada", 1, c.played, c.won);
        ProfileStatsDialog* dialog = new ProfileStatsDialog(w.ui.app(), profile);
        // Later games do not change a panel already built.
        profile.recordGame(true, GameTypeKey(), 100);
        dialog->show();
        EXPECT_EQ(w.texts(), (std::vector<std::string>{
                                 "Ada", "Games Played: " + std::to_string(c.played),
                                 "Games Won: " + std::to_string(c.won), c.percentage, "Close"}));
        delete dialog;
        EXPECT_TRUE(w.texts().empty());
    }
}

TEST(ProfileStats, TheLayoutOfTheDesign) {
    StatsWorld w;
    const Profile profile("Ada", 1, 3, 2);
    ProfileStatsDialog* dialog = new ProfileStatsDialog(w.ui.app(), profile);
    dialog->show();
    const std::vector<DrawCall> calls = w.ui.drawFrame();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, "scaled");
    EXPECT_EQ(calls[0].x, 100);
    EXPECT_EQ(calls[0].y, 100);
    EXPECT_EQ(calls[0].w, 600);
    EXPECT_EQ(calls[0].h, 400);
    const struct {
        size_t index;
        float y;
        Color colour;
    } labels[] = {
        {1, 200, Color(1, 1, 0, 1)}, {2, 230, kWhite}, {3, 260, kWhite}, {4, 290, kWhite}};
    for (const auto& l : labels) {
        EXPECT_EQ(calls[l.index].op, "text");
        EXPECT_EQ(calls[l.index].x, 200);
        EXPECT_EQ(calls[l.index].y, l.y);
        EXPECT_EQ(calls[l.index].colour, l.colour);
    }
    delete dialog;
}

TEST(ProfileStats, CloseDestroysItAndLaterEventsFindNothingOfIt) {
    StatsWorld w;
    SDLApplication* const app = w.ui.app();
    const int32_t draws = app->getDrawHandlerCount();
    const int32_t inputs = app->getInputHandlerCount();
    const Profile profile("Ada", 1, 3, 2);
    ProfileStatsDialog* dialog = new ProfileStatsDialog(app, profile);
    dialog->show();
    dialog->show();
    EXPECT_EQ(app->getDrawHandlerCount(), draws + 1);
    EXPECT_EQ(app->getInputHandlerCount(), inputs + 1);
    // A reference of the test's own shows when the dialog has let its panel go.
    const RefPtr<BWPanel> panel(dialog->getPanel());
    // The button's middle: "Close" is 50 units of the fake font between two
    // caps, at (400, 400).
    w.ui.move(420, 410);
    w.ui.press(1);
    w.ui.release(1);
    EXPECT_EQ(app->getDrawHandlerCount(), draws);
    EXPECT_EQ(app->getInputHandlerCount(), inputs);
    EXPECT_EQ(panel->getRefCount(), 1);
    // The old panel hears these only if something still holds it on a list.
    w.ui.move(425, 412);
    w.ui.press(1);
    w.ui.release(1);
    w.ui.key(SDLK_SPACE, ' ');
    EXPECT_TRUE(w.texts().empty());
}

TEST(ProfileStats, ThePanelIsNotModal) {
    StatsWorld w;
    SDLApplication* const app = w.ui.app();
    Log log;
    const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
    app->addInputHandler(behind.get());
    const Profile profile("Ada", 1, 0, 0);
    ProfileStatsDialog* dialog = new ProfileStatsDialog(app, profile);
    dialog->show();
    w.ui.move(20, 20);
    w.ui.press(1);
    w.ui.key(SDLK_SPACE, ' ');
    EXPECT_EQ(log, (Log{"behind move 20 20 0 0", "behind press 1 0", "behind down 32 32 0",
                        "behind up 32"}));
    // Hidden, it can be shown again; deleted while shown, it leaves the lists.
    dialog->hide();
    EXPECT_FALSE(dialog->isShown());
    dialog->show();
    const int32_t draws = app->getDrawHandlerCount();
    delete dialog;
    EXPECT_EQ(app->getDrawHandlerCount(), draws - 1);
    app->removeInputHandler(behind.get());
}

TEST(ProfileStats, WinPercentageIsTruncated) {
    EXPECT_EQ(ProfileStatsDialog::winPercentageText(1.0f), String("Win Percentage: 100%"));
    EXPECT_EQ(ProfileStatsDialog::winPercentageText(2.0f / 3.0f), String("Win Percentage: 66%"));
    EXPECT_EQ(ProfileStatsDialog::winPercentageText(0.999f), String("Win Percentage: 99%"));
    EXPECT_EQ(ProfileStatsDialog::winPercentageText(0.0f), String("Win Percentage: 0%"));
}

} // namespace
