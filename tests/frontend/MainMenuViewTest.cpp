// The main-menu picture: what the high-score box, the description, the
// profile badge and the game number show for a given choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assets/BloopSet.h"
#include "assets/ThemeSlots.h"
#include "frontend/MainMenuView.h"
#include "game/GameMode.h"
#include "records/HighScoreTable.h"
#include "records/NameLength.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "tests/frontend/MenuTestSupport.h"

namespace {

// Enters a real main menu over recording graphics, draws whole frames and judges the picture by
// the draw calls they leave. A test changes the choice, the score table, the profile or the game
// number, calls frame(), then picks calls out by their text or by the image drawn. The table is
// handed over before the menu is entered and stays the fixture's own, so scores inserted later
// show in the next frame. The profile list is one shared instance, so a test that changes the
// current profile puts the earlier one back.
struct ViewFixture : ::testing::Test, MenuWorld {
    void SetUp() override {
        // Edges as thin as the game's own, so the boxes have room inside.
        for (const int slot :
             {kImageScoreBoxCorner, kImageScoreBoxTopEdge, kImageScoreBoxSideEdge}) {
            ui.theme()->setImage(slot, 8, 8);
        }
        menu->setHighScores(&table);
        menu->enter(ui.app());
    }
    const std::vector<DrawCall>& frame() { return ui.drawFrame(); }
    // Matches the whole text, not a part of it, and returns copies, so a result stays usable after
    // another frame is drawn.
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
        // Red stays full while green drops by a tenth a row: row 0 has 1.0 (yellow), row 9 has 0.1
        // (nearly red).
        EXPECT_NEAR(names[i].colour.g, 1.0f - 0.1f * static_cast<float>(i), 1e-5f) << i;
        EXPECT_FLOAT_EQ(names[i].colour.r, 1.0f);
    }
    EXPECT_EQ(texts("High Scores").size(), 2u); // shadow and title

    // Choosing Spider moves the menu to the multiplayer side, where names and title go but the
    // box's corners are still drawn.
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
    // The height on screen is the picture's own height times the scale it is drawn at, so neither
    // number alone would do.
    EXPECT_NEAR(cheese[0].h * cheese[0].scale, 15.0f, 1e-4f);
    const std::vector<DrawCall> score = texts("500");
    ASSERT_EQ(score.size(), 1u);
    // Left of the score, which is right-aligned on the inner box.
    EXPECT_LT(cheese[0].x + cheese[0].w * cheese[0].scale, score[0].x);
}

// The longest name the boxes take is wider than both places a name shows:
// each is cut with dots inside its own room (the list's box, and from the
// badge to the list's right edge) instead of running out of it.
TEST_F(ViewFixture, ANameWiderThanItsPlaceEndsInDotsInsideIt) {
    const std::string longest(kMaxNameLength, 'W');
    const String name(longest.c_str());
    table.getList(GameTypeKey(0, 0, 2)).insert(name, 500, false, false);
    ProfileList* profiles = ProfileList::instance();
    Profile* before = profiles->getCurrent();
    Profile* profile = new Profile(name, 3, 0, 0);
    profiles->add(profile);
    profiles->setCurrent(profile);
    frame();
    const struct {
        const char* place;
        float left;
        float right;
    } rooms[] = {{"the list", 628, 777}, {"the badge", 662, 785}};
    std::vector<DrawCall> cut;
    for (const DrawCall& call : ui.graphics()->ofOp("text")) {
        // More than three characters are asked for, so a text of nothing but dots does not count
        // as a shortened name.
        if (call.text.size() > 3 && call.text.compare(call.text.size() - 3, 3, "...") == 0) {
            cut.push_back(call);
        }
    }
    ASSERT_EQ(cut.size(), 2u);
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.place);
        const auto in = std::find_if(cut.begin(), cut.end(),
                                     [&](const DrawCall& call) { return call.x == room.left; });
        ASSERT_NE(in, cut.end());
        EXPECT_EQ(in->text.substr(0, in->text.size() - 3), longest.substr(0, in->text.size() - 3));
        EXPECT_LE(in->x + in->w, room.right);
        // One more character would cross the edge, so the cut comes as late as it can. With
        // characters 10 units wide, the list's 149 units would take 14, ending at 768; a fifteenth
        // would end at 778, past 777.
        EXPECT_GT(in->x + in->w + FakeFont::kCharWidth, room.right) << "no room left unused";
    }
    EXPECT_TRUE(texts(longest).empty());
    profiles->setCurrent(before);
}

TEST_F(ViewFixture, DifficultyLinesOnlyForModesThatHaveDifficulties) {
    for (int mode = 0; mode < 6; ++mode) {
        menu->setMode(mode);
        // Set after the mode, because choosing Puzzle forces Medium and would overwrite a 3 set
        // before it.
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
    // The text is right-aligned: its start plus its width must meet 777, wherever the start falls.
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
    // Only 3 is a character; 0 and 9 lie just outside the eight, and -56 checks a negative value.
    // The name is drawn for all four.
    for (const int avatar : {3, 0, 9, -56}) {
        Profile* profile = new Profile(String("Ann"), avatar, 0, 0);
        profiles->add(profile);
        profiles->setCurrent(profile);
        frame();
        EXPECT_EQ(ui.graphics()->of(&sheet).size(), avatar == 3 ? 1u : 0u) << avatar;
        EXPECT_EQ(texts("Ann").size(), 1u) << avatar;
    }
    profiles->setCurrent(before);
    // The view lives on with the fixture while the sheet is a local of this test, so the set is
    // taken out before the sheet goes.
    menu->getView()->setBloopSet(nullptr);
}

} // namespace
