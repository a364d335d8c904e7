// The preferences dialog's pieces in the kit's groups: preference tabs in a
// tab group (who is shown, and the order in which the change events arrive)
// and background rows in a list grid.

#include <gtest/gtest.h>

#include "assets/ThemeSlots.h"
#include "frontend/BWPreferenceTab.h"
#include "frontend/BackgroundListBoxItem.h"
#include "tests/support/UiHarness.h"
#include "ui/BWListBox.h"
#include "ui/BWPanel.h"
#include "ui/BWScrollbar.h"
#include "ui/BWTabGroup.h"

namespace {

using Log = std::vector<std::string>;

// The smallest control that can be created: it draws nothing, and its visibility and events come
// from BWControl. The tests use it as tab content and as a control foreign to the tabs.
class Plain : public BWControl {
public:
    void draw(Application*, Graphics*) override {}
};

// Three tabs of 90 by 30 stand at x 0, 100 and 200, y 100, each with two contents. All handlers
// write to one log, as "tab1" for a tab and "c10" for the first content of tab 1, so the order of
// events across controls can be compared as one list.
struct TabFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        // The repeated name is intended: selecting by name is tested with two tabs that match.
        const char* names[3] = {"General", "Sound", "Sound"};
        for (int i = 0; i < 3; ++i) {
            tabs[i] = RefPtr<BWPreferenceTab>::adopt(new BWPreferenceTab(names[i]));
            tabs[i]->setSize(90, 30);
            tabs[i]->setPanel(panel.get());
            tabs[i]->setFont(&font);
            // The temporary RefPtr is gone at the end of the statement, so the handler lives on
            // through the reference the tab takes.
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
                // A plain pointer for the tests to look at. Once the local RefPtr goes, the tab's
                // reference keeps the content alive.
                contents[i][j] = content.get();
            }
        }
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
    }
    // Members are destroyed in reverse order, so the tabs, the group and the panel go before the
    // font, the log and the application they were given. Keep that order when adding members.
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
    // The log is not cleared first, so the expected list also shows that SetUp caused no logged
    // event.
    group.select(tabs[1].get());
    // The selected tab comes first, then the others in the order they were added, and within a tab
    // the contents come before the tab itself. Tab 2 reports a change although it was not selected
    // before.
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
    // Drops the events of the first click, so that what follows comes from clicking a tab that is
    // already selected.
    log.clear();
    ui.press(1);
    ui.release(1);
    EXPECT_EQ(log, (Log{"tab0 down:1", "tab0 up:1", "tab0 click:1"})); // no change events
    // Inside tab 1, which spans x 100 to 190 and y 100 to 130.
    ui.move(110, 110);
    ui.wheel(16); // the wheel's release switches too
    EXPECT_TRUE(tabs[1]->isSelected());
    EXPECT_FALSE(tabs[0]->isSelected());

    ui.drawFrame();
    const std::vector<DrawCall> front =
        ui.graphics()->of(ui.theme()->getImage(kImageShortTabFront));
    ASSERT_EQ(front.size(), 1u);
    EXPECT_FLOAT_EQ(front[0].x, 100);
    const std::vector<DrawCall> text = ui.graphics()->ofOp("text");
    ASSERT_EQ(text.size(), 3u);
    // The caption is centred in tab 0, which starts at x 0: half of 90 less half of 70 gives 10.
    EXPECT_FLOAT_EQ(text[0].x, 45 - 35); // "General" is 70 wide
}

TEST_F(TabFixture, SelectByNameMatchesEveryTabOrNone) {
    group.selectByName("Sound");
    EXPECT_FALSE(tabs[0]->isSelected());
    EXPECT_TRUE(tabs[1]->isSelected());
    EXPECT_TRUE(tabs[2]->isSelected());
    // The match is case-sensitive. With no tab matching, the earlier selection is cleared rather
    // than kept.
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
    tabs[0]->removeContent(&stranger);
    EXPECT_EQ(panel->controlAt(0, 100), tabs[0].get());
    log.clear();
    group.select(tabs[0].get());
    // c00 no longer reports, as it was removed. Selecting through the group runs the whole round
    // of changes again even though tab 0 was already selected, unlike a click on the selected tab.
    EXPECT_EQ(log, (Log{"c01 change", "tab0 change", "c10 change", "c11 change", "tab1 change",
                        "c20 change", "c21 change", "tab2 change"}));
}

TEST(ListGrid, ThirtySixBackgroundsEndAtTheViewportBottom) {
    UiApp ui;
    RefPtr<BWPanel> panel = RefPtr<BWPanel>::adopt(new BWPanel());
    ui.app()->addInputHandler(panel.get());
    RefPtr<BWListBox> list = RefPtr<BWListBox>::adopt(
        new BWListBox(ui.app(), panel.get(), Vector3(141, 150, 0), 435, 340));
    list->setRowSpacing(Vector3(0, 110, 0));
    list->setColumnSpacing(Vector3(110, 0, 0));
    list->setColumns(4);
    std::vector<BackgroundListBoxItem*> items;
    for (int i = 0; i < 36; ++i) {
        RefPtr<BackgroundListBoxItem> item = RefPtr<BackgroundListBoxItem>::adopt(
            new BackgroundListBoxItem(list.get(), nullptr, "bg", i % 2 == 0));
        list->addItem(item.get());
        items.push_back(item.get());
    }
    // 36 rows in 4 columns make 9 lines. Eight steps of 110 plus the last line's height of 100
    // give 980, so no gap follows the last line.
    EXPECT_FLOAT_EQ(list->getContentHeight(), 980);
    RefPtr<BWScrollbar> bar = RefPtr<BWScrollbar>::adopt(new BWScrollbar(ui.app()));
    bar->setTarget(list.get());
    bar->setBounds(Vector3(590, 150, 0), 13, 340);
    panel->addControl(bar.get());
    list->fireChange();
    EXPECT_FLOAT_EQ(items[5]->getPosition().x, 251);
    EXPECT_FLOAT_EQ(items[5]->getPosition().y, 260);

    // A click near the lower end of the bar, which spans y 150 to 490, scrolls the list to its
    // end.
    ui.move(595, 150 + 309);
    ui.press(1);
    ui.release(1);
    // The viewport ends at 150 + 340 = 490. Scrolled by 980 - 340 = 640, the last line moves from
    // y 1030 to 390, and its height of 100 ends exactly there.
    EXPECT_FLOAT_EQ(items[35]->getHomePosition().y + 100, 490);
    // A right release selects a background row.
    ui.move(150, 480);
    ui.press(3);
    ui.release(3);
    // The point lies in the first column of the last line: 8 * 4 + 0 = 32.
    EXPECT_EQ(list->getSelectedItem(), items[32]);
}

} // namespace
