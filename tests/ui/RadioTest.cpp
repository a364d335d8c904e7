// Radio groups: who is checked, and the order in which the change events
// arrive.

#include <gtest/gtest.h>

#include "tests/support/UiHarness.h"
#include "ui/BWPanel.h"
#include "ui/BWRadioBox.h"
#include "ui/RadioBoxGroup.h"

namespace {

using Log = std::vector<std::string>;

// Puts three radio boxes that share one group into a panel and drives them with pointer input
// through UiApp. The EventLog on each box writes that box's letter, a, b or c, into one shared
// log, so the order of the entries is the order in which the boxes were told. SetUp already checks
// box a, so the tests clear the log before the input they look at.
struct RadioFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        group = RefPtr<RadioBoxGroup>::adopt(new RadioBoxGroup());
        for (int i = 0; i < 3; ++i) {
            RefPtr<BWRadioBox> box = RefPtr<BWRadioBox>::adopt(new BWRadioBox(group.get()));
            // The boxes start at x 100, 150 and 200 and are 16 wide, so the tests' 155 falls in b
            // and 205 in c.
            box->setPosition(Vector3(100.0f + 50 * i, 100, 0));
            box->setSize(16, 16);
            box->addEventHandler(
                RefPtr<EventLog>::adopt(new EventLog(log, std::string(1, 'a' + i))).get());
            group->addBox(box.get());
            panel->addControl(box.get());
        }
        group->getBox(0)->setChecked(true);
        ui.app()->addInputHandler(panel.get());
    }
    UiApp ui;
    Log log;
    RefPtr<BWPanel> panel;
    RefPtr<RadioBoxGroup> group;
};

TEST_F(RadioFixture, PressSelectsWithTheChosenBoxToldTwice) {
    ui.move(155, 105);
    log.clear();
    ui.resetRedraws();
    ui.press(1);
    EXPECT_EQ(log, (Log{"b down:1", "b change", "a change", "b change", "c change"}));
    EXPECT_FALSE(group->getBox(0)->isChecked());
    EXPECT_TRUE(group->getBox(1)->isChecked());
    EXPECT_GE(ui.redraws(), 1);
    ui.release(1);

    log.clear();
    ui.press(1); // already checked: only the handlers' press
    EXPECT_EQ(log, (Log{"b down:1"}));
    ui.release(1);

    log.clear();
    ui.move(205, 105);
    ui.wheel(8); // the wheel selects an unchecked box too
    EXPECT_TRUE(group->getBox(2)->isChecked());
    // Index 7 lies past the three boxes, yet the call gives c, here both the last box and the
    // checked one.
    EXPECT_EQ(group->getBox(7), group->getBox(2));
}

} // namespace
