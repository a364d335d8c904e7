// The main-menu picture: what the high-score box, the description, the
// profile badge and the game number show for a given choice.

#include <gtest/gtest.h>

#include <string>

#include "assets/BloopSet.h"
#include "assets/ThemeSlots.h"
#include "frontend/MainMenuView.h"
#include "game/GameMode.h"
#include "records/HighScoreTable.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "tests/frontend/MenuTestSupport.h"

namespace {

struct ViewFixture : ::testing::Test, MenuWorld {
    void SetUp() override {
        menu->setHighScores(&table);
        menu->enter(ui.app());
    }
    const std::vector<DrawCall>& frame() { return ui.drawFrame(); }
    std::vector<DrawCall> texts(const std::string& text) {
        std::vector<DrawCall> out;
        for (const DrawCall& call : ui.graphics()->ofOp("text")) {
            if (call.text == text) {
                out.push_back(call);
            }
        }
        return out;
    }
    int centred(const String& text) {
        return ui.graphics()->count(std::string("drawTextCentered ") + text.c_str());
    }
    HighScoreTable table;
};

TEST_F(ViewFixture, HighScoresRunFromYellowTowardsRedAndMultiplayerShowsABareFrame) {
    frame();
    const std::vector<DrawCall> names = texts("Bloop");
    ASSERT_EQ(names.size(), 10u);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NEAR(names[i].colour.g, 1.0f - 0.1f * static_cast<float>(i), 1e-5f) << i;
        EXPECT_FLOAT_EQ(names[i].colour.r, 1.0f);
    }
    EXPECT_EQ(texts("High Scores").size(), 2u); // shadow and title

    menu->setMode(GameModes::kSpider);
    frame();
    EXPECT_TRUE(texts("Bloop").empty());
    EXPECT_TRUE(texts("High Scores").empty());
    // The frame itself is still there.
    EXPECT_FALSE(ui.graphics()->of(ui.theme()->getImage(kImageScoreBoxCorner)).empty());
}

TEST_F(ViewFixture, ACheesyScoreShowsTheCheeseIconFifteenUnitsHigh) {
    table.getList(GameTypeKey(0, 0, 2)).insert(String("Sly"), 500, true, false);
    frame();
    const std::vector<DrawCall> cheese = ui.graphics()->of(ui.theme()->getImage(kImageCheeseIcon));
    ASSERT_EQ(cheese.size(), 1u);
    EXPECT_NEAR(cheese[0].h * cheese[0].scale, 15.0f, 1e-4f);
    const std::vector<DrawCall> score = texts("500");
    ASSERT_EQ(score.size(), 1u);
    // Left of the score, which is right-aligned on the inner box.
    EXPECT_LT(cheese[0].x + cheese[0].w * cheese[0].scale, score[0].x);
}

TEST_F(ViewFixture, DifficultyLinesOnlyForModesThatHaveDifficulties) {
    for (int mode = 0; mode < 6; ++mode) {
        menu->setMode(mode);
        menu->setDifficulty(3);
        ui.graphics()->clearCalls();
        frame();
        const bool expected = mode == 0 || mode == 1 || mode == 4 || mode == 5;
        EXPECT_EQ(centred(menu->getSettings().getDifficultyName()), expected ? 1 : 0) << mode;
        EXPECT_EQ(centred(menu->getSettings().getModeName()), 1) << mode;
    }
}

TEST_F(ViewFixture, TheGameNumberShowsOnlyWhileItIsFixed) {
    frame();
    EXPECT_TRUE(texts("Game #12345").empty());
    menu->setSeed(12345);
    frame();
    const std::vector<DrawCall> number = texts("Game #12345");
    ASSERT_EQ(number.size(), 1u);
    EXPECT_FLOAT_EQ(number[0].x + number[0].w, 800 - 23);
    menu->launch(false);
    frame();
    EXPECT_TRUE(texts("Game #12345").empty());
}

TEST_F(ViewFixture, TheBadgeDrawsTheAvatarPieceOnlyForTheEightCharacters) {
    FakeImage sheet(512, 64);
    RefPtr<SingleImageBloopSet> set =
        RefPtr<SingleImageBloopSet>::adopt(new SingleImageBloopSet(&sheet, 8));
    menu->getView()->setBloopSet(set.get());
    ProfileList* profiles = ProfileList::instance();
    Profile* before = profiles->getCurrent();
    for (const int avatar : {3, 0, 9, -56}) {
        Profile* profile = new Profile(String("Ann"), avatar, 0, 0);
        profiles->add(profile);
        profiles->setCurrent(profile);
        frame();
        EXPECT_EQ(ui.graphics()->of(&sheet).size(), avatar == 3 ? 1u : 0u) << avatar;
        EXPECT_EQ(texts("Ann").size(), 1u) << avatar;
    }
    profiles->setCurrent(before);
    menu->getView()->setBloopSet(nullptr);
}

} // namespace
