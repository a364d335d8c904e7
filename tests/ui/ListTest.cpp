// Scroll bars and list boxes: ball, arrows, wheel and drag; row layout,
// clipping and selection; who outlives whom.

#include <gtest/gtest.h>

#include "tests/support/UiHarness.h"
#include "ui/BWListBox.h"
#include "ui/BWPanel.h"
#include "ui/BWScrollArrow.h"
#include "ui/BWScrollbar.h"
#include "ui/StringListBoxItem.h"

namespace {

using Log = std::vector<std::string>;

class WheelWatch : public InputHandler {
public:
    explicit WheelWatch(Log& log) : m_log(log) {}
    bool mouseDown(Application*, int mask, int) override {
        m_log.push_back("wheel " + std::to_string(mask));
        return false;
    }

private:
    Log& m_log;
};

// The piece-set page's list: 6 rows of 40 every 45 units in a 225-unit
// viewport, with its bar to the right.
struct ListFixture : ::testing::Test {
    static constexpr float kTop = 215;

    void SetUp() override {
        ui.app()->addInputHandler(RefPtr<WheelWatch>::adopt(new WheelWatch(behind)).get());
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
        list = RefPtr<BWListBox>::adopt(
            new BWListBox(ui.app(), panel.get(), Vector3(160, kTop, 0), 410, 225));
        list->setRowSpacing(Vector3(0, 45, 0));
        list->setColumns(1);
        panel->addControl(list.get());
        for (int i = 0; i < 6; ++i) {
            RefPtr<StringListBoxItem> row = RefPtr<StringListBoxItem>::adopt(
                new StringListBoxItem(list.get(), ("row" + std::to_string(i)).c_str(), &font,
                                      Color(0, 0, 0, 1), 414, 40));
            list->addItem(row.get());
            rows.push_back(row.get());
        }
        bar = RefPtr<BWScrollbar>::adopt(new BWScrollbar(ui.app()));
        bar->setTarget(list.get());
        bar->setArrowStep(0.01f);
        bar->setBounds(Vector3(580, kTop, 0), 13, 225);
        panel->addControl(bar.get());
        panel->addControl(bar->getDownArrow());
        panel->addControl(bar->getUpArrow());
        list->fireChange(); // shown, as its tab would
    }
    float bottomOf(BWControl* row) const { return row->getPosition().y + row->getHeight(); }
    float ballY() const { return bar->getBall()->position.y; }

    UiApp ui;
    Log behind;
    FakeFont font;
    RefPtr<BWPanel> panel;
    RefPtr<BWListBox> list;
    RefPtr<BWScrollbar> bar;
    std::vector<StringListBoxItem*> rows;
};

TEST_F(ListFixture, TheBallAtTheBottomShowsTheLastRowAtTheBottom) {
    EXPECT_FLOAT_EQ(list->getContentHeight(), 265);
    EXPECT_FLOAT_EQ(ballY(), 18);
    // Press half way down the track: the rows move half of the hidden 40.
    ui.move(585, static_cast<int>(kTop) + 106);
    ui.press(1);
    EXPECT_FLOAT_EQ(ballY(), 106);
    EXPECT_FLOAT_EQ(rows[0]->getHomePosition().y, kTop - 20);
    // The row half above the viewport can only be hit in its visible part.
    EXPECT_FLOAT_EQ(rows[0]->getPosition().y, kTop);
    EXPECT_FLOAT_EQ(rows[0]->getHeight(), 20);
    // Drag on, far below the bar: the ball stops at the bottom of its track.
    ui.move(585, 800, 0, 400);
    EXPECT_FLOAT_EQ(ballY(), 194);
    EXPECT_FLOAT_EQ(bottomOf(rows[5]), kTop + 225);
    // And back to the top: exact again, whatever the truncation did.
    ui.move(585, 0, 0, -800);
    EXPECT_FLOAT_EQ(rows[0]->getHomePosition().y, kTop);
    ui.release(1);
    // The release ended the drag: motion no longer moves the ball.
    ui.move(585, 700, 0, 300);
    EXPECT_FLOAT_EQ(ballY(), 18);
}

TEST_F(ListFixture, AHeldArrowStepsOnEveryFrameButTheMultiplesOf500) {
    ui.move(585, static_cast<int>(kTop) + 220); // the down arrow
    ui.press(1);
    EXPECT_FLOAT_EQ(ballY(), 18); // the press and its 0 ms update do not step
    const struct {
        uint32_t advance;
        float ball;
    } frames[] = {{16, 26}, {484, 26}, {16, 34}, {484, 34}};
    for (const auto& f : frames) {
        ui.advance(f.advance);
        EXPECT_FLOAT_EQ(ballY(), f.ball) << f.advance;
    }
    ui.move(560, 300); // off the arrow: the repeat stops with the button down
    ui.advance(16);
    EXPECT_FLOAT_EQ(ballY(), 34);
    ui.release(1);
}

TEST_F(ListFixture, TheWheelWorksInTheViewportOnlyAndIsNeverConsumed) {
    ui.move(300, 300);
    ui.wheel(16);
    EXPECT_FLOAT_EQ(ballY(), 34); // two steps of 8
    ui.wheel(8);
    EXPECT_FLOAT_EQ(ballY(), 18);
    ui.move(100, 300);
    ui.wheel(16);
    EXPECT_FLOAT_EQ(ballY(), 18);
    EXPECT_EQ(behind, (Log{"wheel 16", "wheel 8", "wheel 16"}));
    // Hidden, the list lets the wheel go.
    list->setVisible(false);
    list->fireChange();
    ui.move(300, 300);
    ui.wheel(16);
    EXPECT_FLOAT_EQ(ballY(), 18);
}

TEST_F(ListFixture, SmallStepsAddUpToTheBottomExactly) {
    ui.move(300, 300);
    for (int i = 0; i < 15; ++i) {
        ui.wheel(16);
    }
    EXPECT_FLOAT_EQ(ballY(), 194);
    EXPECT_FLOAT_EQ(bottomOf(rows[5]), kTop + 225);
    for (int i = 0; i < 15; ++i) {
        ui.wheel(8);
    }
    EXPECT_FLOAT_EQ(rows[0]->getHomePosition().y, kTop);
}

TEST_F(ListFixture, RowsAreDrawnClippedAndOnlyWhereTheyTouchTheViewport) {
    ui.move(585, static_cast<int>(kTop) + 106);
    ui.press(1);
    ui.release(1);
    ui.drawFrame();
    const std::vector<DrawCall> text = ui.graphics()->ofOp("text");
    ASSERT_EQ(text.size(), 6u); // all touch: 195 .. 440 across a 215 .. 440 viewport
    EXPECT_FLOAT_EQ(text[0].y, kTop - 20);
    EXPECT_TRUE(text[0].clipped);
    EXPECT_FLOAT_EQ(text[0].clip.y1, kTop);
    EXPECT_FLOAT_EQ(text[0].clip.y2, kTop + 225);
}

TEST_F(ListFixture, SelectionFollowsLeftReleasesOnStringRows) {
    ui.move(170, static_cast<int>(kTop) + 50);
    ui.press(3);
    ui.release(3);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    ui.press(1);
    ui.release(1);
    EXPECT_EQ(list->getSelectedItem(), rows[1]);
    ui.move(170, static_cast<int>(kTop) + 95);
    ui.press(1);
    ui.release(1);
    EXPECT_EQ(list->getSelectedItem(), rows[2]);
    EXPECT_FALSE(rows[1]->isSelected());

    // Removing the selected row clears the selection; a stranger is ignored.
    list->removeItem(rows[2]);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_FLOAT_EQ(list->getContentHeight(), 220);
    StringListBoxItem stranger(list.get(), "x", &font, Color(), 10, 10);
    stranger.addRef();
    list->removeItem(&stranger);
    EXPECT_EQ(list->getItemCount(), 5);
    for (StringListBoxItem* row : {rows[0], rows[1], rows[3], rows[4], rows[5]}) {
        list->removeItem(row);
    }
    EXPECT_FLOAT_EQ(list->getContentHeight(), 0);
}

TEST_F(ListFixture, TeardownsInTheMiddleOfThingsLeaveNothingDangling) {
    // A bar released before its list, while a drag and a held arrow run.
    ui.move(585, static_cast<int>(kTop) + 50);
    ui.press(1);
    BWScrollArrow* down = bar->getDownArrow();
    panel->removeControl(bar.get());
    bar = nullptr;
    ui.move(585, 500, 0, 100);
    ui.release(1);
    ui.move(585, static_cast<int>(kTop) + 220);
    EXPECT_EQ(panel->getHoveredControl(), down);
    ui.press(1);
    ui.advance(16);
    ui.advance(16);
    ui.release(1);
    ui.move(300, 300);
    ui.wheel(16);

    // A list destroyed with its wheel on.
    panel->removeControl(list.get());
    list = nullptr;
    ui.wheel(16);
    ui.wheel(8);
    ui.advance(16);
    SUCCEED();
}

TEST(ListLifetime, APanelTornDownMidDragAndMidHold) {
    UiApp ui;
    FakeFont font;
    {
        RefPtr<BWPanel> panel = RefPtr<BWPanel>::adopt(new BWPanel());
        ui.app()->addInputHandler(panel.get());
        RefPtr<BWListBox> list = RefPtr<BWListBox>::adopt(
            new BWListBox(ui.app(), panel.get(), Vector3(0, 0, 0), 100, 50));
        list->setRowSpacing(Vector3(0, 45, 0));
        for (int i = 0; i < 4; ++i) {
            list->addItem(RefPtr<StringListBoxItem>::adopt(
                              new StringListBoxItem(list.get(), "r", &font, Color(), 100, 40))
                              .get());
        }
        RefPtr<BWScrollbar> bar = RefPtr<BWScrollbar>::adopt(new BWScrollbar(ui.app()));
        bar->setTarget(list.get());
        bar->setBounds(Vector3(200, 0, 0), 13, 100);
        panel->addControl(bar.get());
        panel->addControl(bar->getDownArrow());
        list->fireChange();
        ui.move(205, 95);
        ui.press(1); // hold the down arrow
        ui.advance(16);
        ui.move(205, 30);
        ui.press(3);
        ui.release(3);
        ui.press(1); // and drag the ball
        ui.app()->removeInputHandler(panel.get());
    }
    // Everything the test held is gone; the lists still hold the handlers.
    ui.move(205, 60, 0, 30);
    ui.advance(16);
    ui.advance(16);
    ui.release(1);
    ui.wheel(16);
    ui.advance(16);
    SUCCEED();
}

} // namespace
