// Radio groups and tab groups: who is checked or shown, and the order in
// which the change events arrive.

#include <gtest/gtest.h>

#include "tests/ui/UiHarness.h"
#include "ui/BWPanel.h"
#include "frontend/BWPreferenceTab.h"
#include "ui/BWRadioBox.h"
#include "ui/BWTabGroup.h"
#include "ui/RadioBoxGroup.h"

namespace {

using Log = std::vector<std::string>;

// Checks radio groups and tab groups through the events their members send. The fixtures give each
// control an EventLog with its own prefix and let all of them write to one log, so a test can
// compare the full order of notification. Plain is a control that draws nothing and stands in for
// the contents of a tab. Selecting a tab shows its contents, hides those of the others and sends a
// change to each of them.
class Plain : public BWControl {
public:
    void draw(Application*, Graphics*) override {}
};

// The boxes are named a, b and c by their log prefix. Box a is checked during setup, which is why
// the tests clear the log before the input they examine.
struct RadioFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        group = RefPtr<RadioBoxGroup>::adopt(new RadioBoxGroup());
        for (int i = 0; i < 3; ++i) {
            RefPtr<BWRadioBox> box = RefPtr<BWRadioBox>::adopt(new BWRadioBox(group.get()));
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
    // There is no box 7; the call gives c, which is both the last box and the checked one here.
    EXPECT_EQ(group->getBox(7), group->getBox(2));
}

// Three tabs of 90 by 30 stand at x 0, 100 and 200, each with two contents. In the log, tab1 is
// the second tab and c10 its first content.
struct TabFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        // Two tabs share a name on purpose, for the test that selects by name.
        const char* names[3] = {"General", "Sound", "Sound"};
        for (int i = 0; i < 3; ++i) {
            tabs[i] = RefPtr<BWPreferenceTab>::adopt(new BWPreferenceTab(names[i]));
            tabs[i]->setSize(90, 30);
            tabs[i]->setPanel(panel.get());
            tabs[i]->setFont(&font);
            tabs[i]->addEventHandler(
                RefPtr<EventLog>::adopt(new EventLog(log, "tab" + std::to_string(i))).get());
            group.addTab(tabs[i].get(), Vector3(100.0f * i, 100, -1));
            panel->addControl(tabs[i].get());
            for (int j = 0; j < 2; ++j) {
                RefPtr<Plain> content = RefPtr<Plain>::adopt(new Plain());
                content->addEventHandler(
                    RefPtr<EventLog>::adopt(
                        new EventLog(log, "c" + std::to_string(i) + std::to_string(j)))
                        .get());
                tabs[i]->addContent(content.get());
                // The local reference ends with this pass of the loop. The bare pointer kept here
                // stays usable because the tab holds on to its content, and so it must not be used
                // after removeContent.
                contents[i][j] = content.get();
            }
        }
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
    }
    UiApp ui;
    Log log;
    FakeFont font;
    RefPtr<BWPanel> panel;
    BWTabGroup group;
    RefPtr<BWPreferenceTab> tabs[3];
    BWControl* contents[3][2] = {};
};

TEST_F(TabFixture, ContentsStayHiddenUntilTheirTabIsSelected) {
    for (auto& row : contents) {
        for (BWControl* c : row) {
            EXPECT_FALSE(c->isVisible());
        }
    }
    group.select(tabs[1].get());
    // The selected tab comes first, then the others in the order they were added. Within a tab the
    // contents are told before the tab itself.
    EXPECT_EQ(log, (Log{"c10 change", "c11 change", "tab1 change", "c00 change", "c01 change",
                        "tab0 change", "c20 change", "c21 change", "tab2 change"}));
    EXPECT_TRUE(contents[1][0]->isVisible());
    EXPECT_FALSE(contents[0][0]->isVisible());
}

TEST_F(TabFixture, ClickSelectsAndTheSelectedTabOnlyTellsItsHandlers) {
    ui.move(10, 110); // preference tabs tell no enter
    ui.press(1);
    ui.release(1);
    EXPECT_TRUE(tabs[0]->isSelected());
    EXPECT_TRUE(contents[0][1]->isVisible());
    log.clear();
    ui.press(1);
    ui.release(1);
    EXPECT_EQ(log, (Log{"tab0 down:1", "tab0 up:1", "tab0 click:1"})); // no change events
    ui.move(110, 110);
    ui.wheel(16); // the wheel's release switches too
    EXPECT_TRUE(tabs[1]->isSelected());
    EXPECT_FALSE(tabs[0]->isSelected());

    ui.drawFrame();
    const std::vector<DrawCall> front = ui.graphics()->of(ui.theme()->getImage(60));
    ASSERT_EQ(front.size(), 1u);
    // Image 60 is drawn once, at the x of tab 1, the one selected.
    EXPECT_FLOAT_EQ(front[0].x, 100);
    const std::vector<DrawCall> text = ui.graphics()->ofOp("text");
    ASSERT_EQ(text.size(), 3u);
    // The text is centred on the tab: half of the tab's 90 is 45, less half of the text's 70,
    // which gives x 10.
    EXPECT_FLOAT_EQ(text[0].x, 45 - 35); // "General" is 70 wide
}

TEST_F(TabFixture, SelectByNameMatchesEveryTabOrNone) {
    // The search does not stop at the first match, so both tabs named Sound end up selected.
    group.selectByName("Sound");
    EXPECT_FALSE(tabs[0]->isSelected());
    EXPECT_TRUE(tabs[1]->isSelected());
    EXPECT_TRUE(tabs[2]->isSelected());
    // Case counts, so this matches no tab. The earlier selection is not kept: all tabs are
    // deselected and their contents hidden.
    group.selectByName("sound");
    for (const auto& tab : tabs) {
        EXPECT_FALSE(tab->isSelected());
    }
    EXPECT_FALSE(contents[1][0]->isVisible());
}

TEST_F(TabFixture, RemovedContentLeavesThePanel) {
    group.select(tabs[0].get());
    Plain stranger;
    stranger.addRef(); // on the stack: the panel's reference must not free it
    panel->addControl(&stranger);
    tabs[0]->removeContent(contents[0][0]);
    // The stranger is in the panel but was never this tab's content. It lives on the test's stack
    // and is gone before the fixture's panel, so it must be out of the panel by the end of the
    // body.
    tabs[0]->removeContent(&stranger);
    EXPECT_EQ(panel->controlAt(0, 100), tabs[0].get());
    log.clear();
    group.select(tabs[0].get());
    // Compared with a full selection just c00 is missing, as it was removed above. The order of
    // the rest is unchanged.
    EXPECT_EQ(log, (Log{"c01 change", "tab0 change", "c10 change", "c11 change", "tab1 change",
                        "c20 change", "c21 change", "tab2 change"}));
}

} // namespace
