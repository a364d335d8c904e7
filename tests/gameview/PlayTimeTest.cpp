// The play-time limit and its countdown without a window: the text and its
// colour over the minutes, the commands, the clock's wrap, and the corner
// the countdown asks to have repainted.

#include "core/Color.h"
#include "gameview/PlayTimeLimit.h"
#include "gameview/TimerDisplay.h"
#include "graphics/Rect.h"
#include "tests/gameview/GameviewTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Goes through the singleton, so a test has to call createInstance first. Returning a std::string
// lets EXPECT_EQ compare the characters, not two pointers.
std::string text() {
    return PlayTimeLimit::instance()->getText().c_str();
}

// Exact comparison works because 0 and 1 have exact float values. A translucent or blended colour
// is neither yellow nor red, so "not yellow" alone does not prove red.
bool isYellow(const Color& c) {
    return c.r == 1.0f && c.g == 1.0f && c.b == 0.0f && c.a == 1.0f;
}
bool isRed(const Color& c) {
    return c.r == 1.0f && c.g == 0.0f && c.b == 0.0f && c.a == 1.0f;
}

TEST(PlayTimeLimit, TheTimeLeftIsTruncatedToTheSecond) {
    // 3725500 ms is one hour (3600000), two minutes (120000), five seconds (5000) and 500 ms that
    // are dropped, hence 1:02:05. Minutes and seconds are padded to two digits, hours are not, and
    // ten hours simply take a second digit.
    const struct {
        uint32_t ms;
        const char* text;
    } cases[] = {{3725500, "1:02:05"}, {299999, "0:04:59"}, {300000, "0:05:00"},
                 {0, "0:00:00"},       {59999, "0:00:59"},  {36000000, "10:00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(PlayTimeLimit::formatRemaining(c.ms).c_str()), c.text) << c.ms;
    }
}

TEST(PlayTimeLimit, FiveMinutesCountDownAndRunOut) {
    ScreenApplication app;
    PlayTimeLimit::createInstance(&app);
    PlayTimeLimit* limit = PlayTimeLimit::instance();
    limit->setExpiredText("Last Game");
    EXPECT_FALSE(limit->isActive());
    EXPECT_FALSE(limit->hasExpired()) << "no limit never runs out";

    // A start other than 0 shows that the limit is measured from the tick at which setMinutes ran,
    // not from the clock's zero.
    app.setTicks(7000);
    limit->setMinutes(5);
    EXPECT_EQ(text(), "0:05:00") << "only in the first millisecond";
    // One millisecond gone leaves 299999 ms, which truncates to 4:59.
    app.setTicks(7001);
    EXPECT_EQ(text(), "0:04:59");
    // With 1 ms left the text already reads zero, yet the limit has not run out. Expiry hangs on
    // the milliseconds, not on the text.
    app.setTicks(7000 + 300000 - 1);
    EXPECT_EQ(text(), "0:00:00");
    EXPECT_FALSE(limit->hasExpired());
    app.setTicks(7000 + 300000);
    EXPECT_TRUE(limit->hasExpired());
    EXPECT_EQ(limit->getRemainingMs(), 0u);
    EXPECT_EQ(text(), "Last Game");

    // A later command counts from itself.
    app.setTicks(10000);
    // Setting minutes also revives a limit that had run out.
    limit->setMinutes(5);
    app.setTicks(20000);
    // The new limit replaces the one still running: 60 * 60000 = 3600000 ms are left, with neither
    // the 10 s already played taken off nor the older five minutes added.
    limit->setMinutes(60);
    EXPECT_EQ(limit->getRemainingMs(), 3600000u);
    EXPECT_EQ(text(), "1:00:00");

    // Running out at once still counts as an active limit, whereas clear() leaves none. The
    // remaining time is 0 after clear() too, so hasExpired() is what tells the two states apart.
    limit->expireNow();
    EXPECT_TRUE(limit->isActive());
    EXPECT_TRUE(limit->hasExpired());
    EXPECT_EQ(text(), "Last Game");

    limit->clear();
    EXPECT_FALSE(limit->isActive());
    EXPECT_FALSE(limit->hasExpired());
    EXPECT_EQ(limit->getRemainingMs(), 0u);
}

TEST(PlayTimeLimit, HoldsAcrossTheClocksWrap) {
    // The first start is 1000 ms before the 32-bit clock wraps, so the end falls at tick 299000,
    // below the start; comparing the clock with that end would report expiry at once. The second
    // start puts the end on 0xFFFFFFFF, the last tick before the wrap.
    for (const uint32_t start : {0xFFFFFFFFu - 999u, 0xFFFFFFFFu - 300000u}) {
        SCOPED_TRACE(start);
        ScreenApplication app;
        PlayTimeLimit::createInstance(&app);
        PlayTimeLimit* limit = PlayTimeLimit::instance();
        app.setTicks(start);
        limit->setMinutes(5);
        EXPECT_TRUE(limit->isActive());
        EXPECT_FALSE(limit->hasExpired());
        EXPECT_EQ(limit->getRemainingMs(), 300000u);
        app.setTicks(start + 299999u);
        EXPECT_FALSE(limit->hasExpired());
        EXPECT_EQ(limit->getRemainingMs(), 1u);
        app.setTicks(start + 300000u);
        EXPECT_TRUE(limit->hasExpired());
        // From the second start this tick has wrapped to 99999, far below the end tick. The limit
        // must stay expired here, and the 400000 ms gone must not turn into a huge unsigned
        // remainder.
        app.setTicks(start + 400000u);
        EXPECT_TRUE(limit->hasExpired());
    }
}

TEST(TimerDisplay, YellowThenRedOnABlackBoxInTheCorner) {
    ScreenApplication app;
    PlayTimeLimit::createInstance(&app);
    PlayTimeLimit::instance()->setExpiredText("Last Game");
    const RefPtr<TimerDisplay> display =
        RefPtr<TimerDisplay>::adopt(new TimerDisplay(&app.m_graphics));
    // What the countdown draws: its box and its text with the colour.
    ArgGraphics graphics;

    display->draw(&app, &graphics);
    EXPECT_TRUE(graphics.drawsNamed("fillRect").empty()) << "nothing without a limit";
    EXPECT_TRUE(graphics.texts().empty());

    app.setTicks(0);
    PlayTimeLimit::instance()->setMinutes(1);
    const struct {
        uint32_t at;
        const char* text;
        bool yellow;
    } cases[] = {{1, "0:00:59", false}, {0, "0:01:00", true}, {300000, "Last Game", false}};
    // At tick 1 there are 59999 ms left, which is red; at tick 0 exactly 60000 are left, which is
    // still yellow. Stepping back from 1 to 0 also shows that red is not kept once reached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        app.setTicks(c.at);
        // Drops the previous case's calls, so that the counts of one below belong to this draw
        // alone.
        graphics.forget();
        display->draw(&app, &graphics);
        ASSERT_EQ(graphics.drawsNamed("fillRect").size(), 1u);
        ASSERT_EQ(graphics.texts().size(), 1u);
        EXPECT_EQ(graphics.texts()[0].text, c.text);
        EXPECT_EQ(isYellow(graphics.texts()[0].colour), c.yellow);
        EXPECT_EQ(isRed(graphics.texts()[0].colour), !c.yellow);
        // Text at (2, 2); the box at the corner, two units round the text.
        EXPECT_EQ(graphics.texts()[0].anchor.x, -2.0f);
        EXPECT_EQ(graphics.texts()[0].anchor.y, -2.0f);
        const DrawCall box = graphics.drawsNamed("fillRect").at(0);
        EXPECT_EQ(box.colour.r + box.colour.g + box.colour.b, 0.0f);
        EXPECT_EQ(box.colour.a, 1.0f);
        EXPECT_EQ(box.anchor.x, 0.0f);
        EXPECT_EQ(box.anchor.y, 0.0f);
        // The expected width is 10 units a character plus 2 on each side: "0:00:59" gives 7 * 10 +
        // 4 = 74 and "Last Game" gives 9 * 10 + 4 = 94.
        EXPECT_EQ(box.size.x, 10.0f * static_cast<float>(std::string(c.text).size()) + 4.0f);
        EXPECT_EQ(box.size.y, 14.0f + 4.0f);
    }
    // The 59999 ms of the last minute are red too.
    app.setTicks(60000 - 59999);
    graphics.forget();
    display->draw(&app, &graphics);
    ASSERT_EQ(graphics.texts().size(), 1u);
    EXPECT_TRUE(isRed(graphics.texts()[0].colour));
}

TEST(TimerDisplay, AsksForTheCornerOnceASecondLimitOrNot) {
    ScreenApplication app;
    PlayTimeLimit::createInstance(&app);
    const RefPtr<TimerDisplay> display =
        RefPtr<TimerDisplay>::adopt(new TimerDisplay(&app.m_graphics));
    std::vector<uint32_t> asked;
    // More than 1000 ms must pass between requests: after the one at 1, tick 1001 is too early and
    // 1002 is due; after 1002, tick 2002 is too early and 2003 is due.
    for (const uint32_t ms : {0u, 1u, 1001u, 1002u, 1500u, 2002u, 2003u}) {
        // A request is seen by the list growing, so one with an empty rectangle counts as well.
        const size_t before = app.regions().size();
        display->update(&app, ms);
        if (app.regions().size() != before) {
            asked.push_back(ms);
        }
    }
    EXPECT_EQ(asked, (std::vector<uint32_t>{1, 1002, 2003}));
    for (const Rect& rect : app.regions()) {
        // Without a limit an empty rectangle: no picture changes.
        EXPECT_EQ(rect.x2 - rect.x1, 0.0f);
        EXPECT_EQ(rect.y2 - rect.y1, 0.0f);
    }
}

TEST(TimerDisplay, TheRegionCoversTheOldBoxWhenTheTextNarrows) {
    ScreenApplication app;
    PlayTimeLimit::createInstance(&app);
    PlayTimeLimit::instance()->setExpiredText("Last Game");
    const RefPtr<TimerDisplay> display =
        RefPtr<TimerDisplay>::adopt(new TimerDisplay(&app.m_graphics));
    ArgGraphics graphics;
    PlayTimeLimit::instance()->expireNow();
    // The region is asked for before the draw, so it has to be worked out from the text about to
    // be shown.
    display->update(&app, 1);
    ASSERT_EQ(app.regions().size(), 1u);
    EXPECT_EQ(app.regions()[0].x2, 94.0f) << "the box to come, never drawn before";
    EXPECT_EQ(app.regions()[0].y2, 18.0f);
    // The draw matters to the next update, which must also cover the box left on the screen by
    // this one.
    display->draw(&app, &graphics);

    // "Last Game" (94 wide) gives way to "0:05:00" (74 wide).
    PlayTimeLimit::instance()->setMinutes(5);
    // The region takes the larger of the old 94 and the new 74. With 74 alone, the right end of
    // the old box would stay on the screen.
    display->update(&app, 1002);
    ASSERT_EQ(app.regions().size(), 2u);
    EXPECT_EQ(app.regions()[1].x1, 0.0f);
    EXPECT_EQ(app.regions()[1].y1, 0.0f);
    EXPECT_EQ(app.regions()[1].x2, 94.0f);
    EXPECT_EQ(app.regions()[1].y2, 18.0f);
    // From here the last drawn box is the 74 wide one, which is the width the region after clear()
    // must have.
    display->draw(&app, &graphics);

    // Cleared: the last box is repainted away, then nothing is asked.
    PlayTimeLimit::instance()->clear();
    display->update(&app, 2003);
    ASSERT_EQ(app.regions().size(), 3u);
    EXPECT_EQ(app.regions()[2].x2, 74.0f);
    // Drawing without a limit leaves no box behind, so the next request, still made on time, has
    // an empty rectangle.
    display->draw(&app, &graphics);
    display->update(&app, 3004);
    ASSERT_EQ(app.regions().size(), 4u);
    EXPECT_EQ(app.regions()[3].x2, 0.0f);
}

} // namespace
