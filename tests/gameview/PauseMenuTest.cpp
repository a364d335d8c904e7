// The pause menu without a window: where its buttons stand, what its keys and
// buttons do, and that nothing behind it hears the mouse.

#include "gameview/PauseMenu.h"
#include "app/KeyCodes.h"
#include "tests/gameview/InGameSupport.h"
#include "ui/BWButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Layout is checked straight from the menu's button list, input by its effect. expectOutcome takes
// the wanted values for an Effect from expected and the actual ones from seen, and compares them
// field by field. The counts are totals over a game, so each case opens a new one, with
// withFrontEnd before open and pause before any input.
std::vector<std::string> labels(PauseMenu* menu) {
    std::vector<std::string> out;
    for (const RefPtr<BWButton>& button : menu->getButtons()) {
        out.push_back(button->getText().c_str());
    }
    return out;
}

TEST(PauseMenu, AColumnOfButtonsCentredOnTheWindow) {
    for (const bool frontEnd : {false, true}) {
        SCOPED_TRACE(frontEnd);
        InGame game;
        if (frontEnd) {
            game.withFrontEnd();
        }
        game.open();
        PauseMenu* menu = game.state()->getPauseMenu();
        const std::vector<std::string> want =
            frontEnd
                ? std::vector<std::string>{"Resume Game (Esc)", "Preferences (R)", "End Game (E)",
                                           "Exit Program (X)"}
                : std::vector<std::string>{"Resume Game (Esc)", "End Game (E)", "Exit Program (X)"};
        EXPECT_EQ(labels(menu), want);
        // Ten units a character and two 16-unit caps; 24 high.
        float y = 600.0f / 2.25f - 12.0f;
        // "Resume Game (Esc)" has 17 characters, so it is 202 wide and starts at x 299. Its top is
        // at 600 / 2.25 - 12, about 254.67, and the next button's is 34 lower, at about 288.67.
        for (const RefPtr<BWButton>& button : menu->getButtons()) {
            const float width = 10.0f * button->getText().length() + 32.0f;
            EXPECT_EQ(button->getWidth(), width);
            EXPECT_EQ(button->getHeight(), 24.0f);
            EXPECT_EQ(button->getPosition().x, 400.0f - width * 0.5f);
            EXPECT_FLOAT_EQ(button->getPosition().y, y);
            y += 24.0f + 10.0f;
        }
    }
}

enum Effect { kResume, kEnd, kPrefs, kQuit, kNothing };

struct Outcome {
    bool paused;
    int menuEntries;
    int prefsOpened;
    int quits;
};

Outcome expected(Effect effect) {
    switch (effect) {
    case kResume:
        return {false, 0, 0, 0};
    case kEnd:
        return {false, 1, 0, 0};
    case kPrefs:
        return {true, 0, 1, 0};
    case kQuit:
        return {true, 0, 0, 1};
    case kNothing:
    default:
        return {true, 0, 0, 0};
    }
}

Outcome seen(InGame& game) {
    // An ended visit counts as not paused; isPaused is asked only while the visit is alive.
    const bool paused = game.state()->getVisit()->isAlive() && game.state()->isPaused();
    return {paused, game.menu.entered, game.frontEnd.opened, game.app().m_quits};
}

void expectOutcome(InGame& game, Effect effect) {
    const Outcome want = expected(effect);
    const Outcome got = seen(game);
    EXPECT_EQ(got.paused, want.paused);
    EXPECT_EQ(got.menuEntries, want.menuEntries);
    EXPECT_EQ(got.prefsOpened, want.prefsOpened);
    EXPECT_EQ(got.quits, want.quits);
}

TEST(PauseMenu, KeysActOnTheirRelease) {
    // 27 is Esc; 112, 101, 114 and 120 are the codes of lower-case p, e, r and x. P is in no
    // caption but resumes as Esc does, and 'a' is a key the menu ignores.
    const struct {
        int key;
        Effect effect;
    } cases[] = {{27, kResume}, {112, kResume}, {101, kEnd},
                 {114, kPrefs}, {120, kQuit},   {'a', kNothing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        InGame game;
        game.withFrontEnd();
        game.open();
        game.state()->pause();
        game.press(c.key);
        // Checked between press and release, because a check after the release alone could not
        // tell which of the two acted.
        expectOutcome(game, kNothing);
        game.release(c.key);
        expectOutcome(game, c.effect);
    }
}

TEST(PauseMenu, EachButtonDoesWhatItsKeyDoes) {
    // In the order of the buttons with a front end, since one index picks both the button and its
    // effect.
    const Effect effects[] = {kResume, kPrefs, kEnd, kQuit};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        InGame game;
        game.withFrontEnd();
        game.open();
        game.state()->pause();
        // The position is the top left corner, so half the size is added to hit the middle: for
        // Resume, x is 299 + 101 = 400.
        const BWButton* button = game.state()->getPauseMenu()->getButtons()[i].get();
        game.clickAt(button->getPosition().x + button->getWidth() / 2,
                     button->getPosition().y + button->getHeight() / 2);
        expectOutcome(game, effects[i]);
    }
}

TEST(PauseMenu, WithoutADialogRDoesNothing) {
    InGame game;
    game.open();
    game.state()->pause();
    game.release(114);
    expectOutcome(game, kNothing);
    EXPECT_EQ(game.state()->getPauseMenu()->getButtons().size(), 3u);
}

TEST(PauseMenu, TheCannonHearsNothingBehindIt) {
    InGame game;
    game.open();
    Game* model = game.state()->getGame();
    // With a cannon that is not ready, an unchanged shot count would prove nothing about the
    // pause.
    ASSERT_TRUE(model->isCannonReady());
    game.state()->pause();
    const float aim = model->getAim();
    const int32_t shots = model->getShotCount();
    for (int i = 0; i < 5; ++i) {
        game.app().queueMouseMove(300 + i * 20, 500, 40, 0);
        game.app().step(16);
    }
    // Clear of the three buttons, which span x 299 to 501 and y 255 to 347, so the click cannot
    // work the menu.
    game.clickAt(100, 550);
    game.app().queueMouseDown(2);
    game.app().queueMouseUp(2);
    game.app().step(16);
    EXPECT_EQ(model->getAim(), aim);
    EXPECT_FALSE(model->isArmed());
    EXPECT_EQ(model->getShotCount(), shots);
    EXPECT_TRUE(game.state()->isPaused());
}

} // namespace
