// Spinners: arrows, range, and the handlers that bind them to variables.

#include <gtest/gtest.h>

#include "assets/ThemeSlots.h"
#include "tests/support/UiHarness.h"
#include "ui/BWPanel.h"
#include "ui/BWSpinner.h"
#include "ui/IntSpinner.h"

namespace {

using Log = std::vector<std::string>;

// Builds spinners in a panel, clicks their arrows at fixed offsets and checks value, range, events
// and drawing. The click helpers turn a spot inside a spinner into a window position and send it
// through UiApp, so the panel finds the arrow as it would for a user. The last test ties two
// spinners together through their change handlers, where one spinner's value sets the other's
// maximum.
struct SpinnerFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
    }
    RefPtr<BWSpinner> make(int value, int minimum, int maximum, float x, float y) {
        RefPtr<BWSpinner> s = RefPtr<BWSpinner>::adopt(
            new BWSpinner(ui.theme(), ui.graphics(), value, minimum, maximum));
        s->setPosition(Vector3(x, y, 0));
        panel->addControl(s.get());
        return s;
    }
    // Up arrow at local (38..49, 3..12), down arrow (38..49, 12..21) for a
    // two-digit maximum.
    void clickUp(const BWSpinner& s) { clickAt(s, 40, 5); }
    void clickDown(const BWSpinner& s) { clickAt(s, 40, 15); }
    // The move comes before the press because motion between press and release cancels the step.
    // For a spinner at 100,100, clickUp presses at 140,105 and clickDown at 140,115.
    void clickAt(const BWSpinner& s, int lx, int ly) {
        ui.move(static_cast<int>(s.getPosition().x) + lx, static_cast<int>(s.getPosition().y) + ly);
        ui.press(1);
        ui.release(1);
    }
    UiApp ui;
    RefPtr<BWPanel> panel;
};

TEST_F(SpinnerFixture, ArrowsStepWithinTheRange) {
    Log log;
    RefPtr<BWSpinner> s = make(29, 5, 30, 100, 100);
    EXPECT_FLOAT_EQ(s->getWidth(), 52);
    EXPECT_FLOAT_EQ(s->getHeight(), 24);
    s->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log)).get());
    clickUp(*s);
    EXPECT_EQ(s->getValue(), 30);
    // The change arrives before the click, so a click handler already sees the new value.
    EXPECT_EQ(log, (Log{"change", "click:1"}));
    log.clear();
    ui.resetRedraws();
    clickUp(*s); // at the maximum: no step, no change, but back to hover
    EXPECT_EQ(s->getValue(), 30);
    EXPECT_EQ(log, (Log{"click:1"}));
    EXPECT_EQ(s->getUpState(), 1);
    EXPECT_GE(ui.redraws(), 1);
    // The line between the arrows belongs to the up arrow.
    clickAt(*s, 40, 12);
    EXPECT_EQ(s->getValue(), 30);
    clickDown(*s);
    EXPECT_EQ(s->getValue(), 29);
    // A wheel notch over an arrow steps in that arrow's direction.
    ui.wheel(8);
    // The pointer still rests on the down arrow from the last click, so the notch takes 29 to 28.
    EXPECT_EQ(s->getValue(), 28);
}

TEST_F(SpinnerFixture, AnyMotionCancelsAStep) {
    RefPtr<BWSpinner> s = make(10, 0, 20, 100, 100);
    ui.move(140, 105);
    ui.press(1);
    // One unit to the right is still inside the up arrow, so it is the motion itself that cancels,
    // not leaving the arrow.
    ui.move(141, 105);
    ui.release(1);
    EXPECT_EQ(s->getValue(), 10);
}

TEST_F(SpinnerFixture, SetRangeNeverShrinksAndClampsWithOneChange) {
    Log log;
    RefPtr<BWSpinner> s = make(50, 0, 100, 0, 0); // three digits
    const float wide = s->getWidth();
    s->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log)).get());
    s->setRange(60, 70);
    // 50 lies below the new minimum and is pulled up to 60, with a single change event.
    EXPECT_EQ(s->getValue(), 60);
    EXPECT_EQ(log, (Log{"change"}));
    EXPECT_FLOAT_EQ(s->getWidth(), wide);
    log.clear();
    s->setRange(90, 80); // reversed: stored, pulls nothing
    EXPECT_EQ(s->getValue(), 60);
    EXPECT_TRUE(log.empty());
    s->setValue(5);
    EXPECT_EQ(s->getValue(), 60);

    RefPtr<BWSpinner> clamped = make(40, 1, 25, 0, 100);
    // The constructor clamps as well: 40 with a maximum of 25 starts at 25.
    EXPECT_EQ(clamped->getValue(), 25);
}

TEST_F(SpinnerFixture, RowsPullTheStartingRowsDownWithThem) {
    int rows = 14;
    int startRows = 7;
    RefPtr<BWSpinner> rowSpinner = make(rows, 5, 30, 100, 100);
    RefPtr<BWSpinner> startSpinner = make(startRows, 1, 29, 100, 200);
    const float startWidth = startSpinner->getWidth();
    // The -1 is added to the row count to give the other spinner's maximum: 6 rows allow 5
    // starting rows.
    rowSpinner->addEventHandler(
        RefPtr<UpperBoundIntSpinner>::adopt(
            new UpperBoundIntSpinner(rowSpinner.get(), &rows, startSpinner.get(), -1))
            .get());
    startSpinner->addEventHandler(
        RefPtr<IntSpinner>::adopt(new IntSpinner(startSpinner.get(), &startRows)).get());
    EXPECT_EQ(startSpinner->getMaximum(), 29); // nothing until the first change

    ui.move(140, 115);
    // Eight steps down take the rows from 14 to 6. The starting rows' maximum falls to 5, which
    // pulls their 7 down to 5, and that spinner's own handler then writes the 5 into startRows.
    for (int i = 0; i < 8; ++i) {
        ui.press(1);
        ui.release(1);
    }
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(startSpinner->getMaximum(), 5);
    EXPECT_EQ(startSpinner->getValue(), 5);
    EXPECT_EQ(startRows, 5);
    // Still as wide as for two digits, and its arrows react where drawn.
    EXPECT_FLOAT_EQ(startSpinner->getWidth(), startWidth);
    clickDown(*startSpinner);
    EXPECT_EQ(startRows, 4);
    ui.drawFrame();
    const std::vector<DrawCall> down =
        ui.graphics()->of(ui.theme()->getImage(kImageSpinnerDownLit));
    ASSERT_EQ(down.size(), 1u);
    // The arrow's local corner 38,12 added to the spinner's place at 100,200. It is drawn lit
    // because the pointer still rests on it.
    EXPECT_FLOAT_EQ(down[0].x, 138);
    EXPECT_FLOAT_EQ(down[0].y, 212);
}

} // namespace
