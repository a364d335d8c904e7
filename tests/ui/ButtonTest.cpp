// Buttons, image buttons and labels: sizing, looks that follow the pointer,
// layers and colours.

#include <gtest/gtest.h>

#include "assets/ThemeSlots.h"
#include "tests/support/UiHarness.h"
#include "ui/BWButton.h"
#include "ui/BWImageButton.h"
#include "ui/BWLabel.h"
#include "ui/BWPanel.h"

namespace {

using Log = std::vector<std::string>;

// Drives buttons and labels with a scripted pointer and checks them through their state, the event
// log and the recorded drawing calls. The fixture's panel is registered for drawing and for input
// separately, and a control takes part in both once it is added to the panel. Events take effect
// at once, while pictures and texts are read only after a drawFrame(). The label tests need no
// drawing and build their own objects.
struct ButtonFixture : ::testing::Test {
    void SetUp() override {
        font = RefPtr<Font>::adopt(new FakeFont());
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
    }
    UiApp ui;
    RefPtr<Font> font;
    RefPtr<BWPanel> panel;
};

TEST_F(ButtonFixture, OkIsSizedByTheNormalCapAndCentresItsLabel) {
    RefPtr<BWButton> ok = RefPtr<BWButton>::adopt(new BWButton(ui.theme(), font.get()));
    ok->setText("Ok");
    // Two bytes of text make 20 units, and a cap of 12 on each side makes 44. The same sum places
    // the parts below: the caps at 100 and 132, the middle piece at 112.
    EXPECT_FLOAT_EQ(ok->getWidth(), 44);
    EXPECT_FLOAT_EQ(ok->getHeight(), 30);
    ok->setPosition(Vector3(100, 50, 0));
    panel->addControl(ok.get());
    ui.drawFrame();
    const std::vector<DrawCall> caps = ui.graphics()->of(ui.theme()->getImage(kImageButtonEnd));
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_FLOAT_EQ(caps[0].x, 100);
    EXPECT_EQ(caps[0].flip, 0);
    EXPECT_FLOAT_EQ(caps[1].x, 132);
    // Both ends use one picture, so the right cap is the left one mirrored.
    EXPECT_EQ(caps[1].flip, 1);
    const std::vector<DrawCall> middle =
        ui.graphics()->of(ui.theme()->getImage(kImageButtonMiddle));
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_FLOAT_EQ(middle[0].x, 112);
    EXPECT_FLOAT_EQ(middle[0].w, 20);
    const std::vector<DrawCall> text = ui.graphics()->ofOp("text");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_FLOAT_EQ(text[0].x, 112);
    EXPECT_FLOAT_EQ(text[0].y, 58); // 15 - 7
    EXPECT_EQ(text[0].colour, Color(0, 0, 0, 1));
}

TEST_F(ButtonFixture, StateFollowsThePointer) {
    Log log;
    RefPtr<BWButton> b = RefPtr<BWButton>::adopt(new BWButton(ui.theme(), font.get()));
    b->setText("Go");
    // Clear of the window's menu strip at the top.
    b->setPosition(Vector3(100, 100, 0));
    // The temporary RefPtr gives up its reference at the end of the statement; from then on the
    // button's own reference keeps the handler alive.
    b->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log)).get());
    panel->addControl(b.get());

    ui.move(105, 105);
    EXPECT_EQ(b->getState(), BWButton::kStateHover);
    ui.press(1);
    EXPECT_EQ(b->getState(), BWButton::kStatePressed);
    ui.move(300, 300);
    ui.move(105, 105);
    // The leave cleared the press, so coming back shows hover.
    EXPECT_EQ(b->getState(), BWButton::kStateHover);
    ui.release(1);
    // The release still brings a click although the leave had cleared the press: it is enough that
    // the pointer is over the button when it goes up.
    EXPECT_EQ(log, (Log{"enter", "down:1", "leave", "enter", "up:1", "click:1"}));

    log.clear();
    // The moves and presses above asked for redraws too, so the count has to start afresh here.
    ui.resetRedraws();
    ui.wheel(16);
    EXPECT_EQ(b->getState(), BWButton::kStateHover);
    // The wheel arrives as a down and an up. Both halves together cost two redraws, yet leave the
    // look at hover and tell the handlers nothing.
    EXPECT_EQ(ui.redraws(), 2);
    EXPECT_TRUE(log.empty());

    // The pressed look draws the pressed pictures.
    ui.press(1);
    ui.drawFrame();
    EXPECT_EQ(ui.graphics()->of(ui.theme()->getImage(kImageButtonEndPressed)).size(), 2u);
    EXPECT_TRUE(ui.graphics()->of(ui.theme()->getImage(kImageButtonEnd)).empty());
    ui.release(1);
}

TEST_F(ButtonFixture, ImageButtonLayersKeepPositionAndAnchorApart) {
    RefPtr<BWImageButton> b =
        RefPtr<BWImageButton>::adopt(new BWImageButton(ui.theme(), font.get()));
    FakeImage picture(40, 20);
    // The second argument picks the look the layer belongs to: 0 is the resting look and 1 the
    // hover look, each with its own list.
    b->addImage(&picture, 0, Vector3(30, 10, 0), Vector3(5, 2, 0), 1, Color(1, 0, 0, 1), 0);
    b->addText("hi", 1, Vector3(1, 1, 0), Vector3(0, 0, 0), 0, Color(0, 1, 0, 1), 0);
    b->addImage(&picture, 3, Vector3(0, 0, 0), Vector3(0, 0, 0), 0, Color(), 0);
    ASSERT_EQ(b->getLayers(0).size(), 1u);
    EXPECT_EQ(b->getLayers(0)[0].position.x, 30);
    EXPECT_EQ(b->getLayers(0)[0].anchor.x, 5);
    // No size is passed in; the layer takes its width from the picture.
    EXPECT_EQ(b->getLayers(0)[0].width, 40);
    EXPECT_EQ(b->getLayers(1).size(), 1u);
    EXPECT_TRUE(b->getLayers(2).empty());

    b->setSize(100, 40);
    b->setPosition(Vector3(200, 100, 0));
    panel->addControl(b.get());
    ui.drawFrame();
    std::vector<DrawCall> parts = ui.graphics()->ofOp("part");
    ASSERT_EQ(parts.size(), 1u);
    // The position is added and the anchor subtracted: 200 + 30 - 5 = 225 across and 100 + 10 - 2
    // = 108 down.
    EXPECT_FLOAT_EQ(parts[0].x, 225);
    EXPECT_FLOAT_EQ(parts[0].y, 108);
    EXPECT_EQ(parts[0].flip, 1);
    EXPECT_TRUE(ui.graphics()->ofOp("text").empty());

    ui.move(210, 110);
    ui.drawFrame();
    // The looks replace each other and do not stack, so under the pointer the picture of look 0 is
    // gone and only the text of look 1 is drawn.
    EXPECT_TRUE(ui.graphics()->ofOp("part").empty());
    EXPECT_EQ(ui.graphics()->ofOp("text").size(), 1u);
}

TEST(Label, ColoursFollowThePointerAndSetColor) {
    const Color white(1, 1, 1, 1), red(1, 0, 0, 1), green(0, 1, 0, 1);
    struct Case {
        const char* name;
        Color hover;       // set before setColor
        Color expectHover; // the hover colour after setColor(green)
    };
    const Case cases[] = {
        {"hover differs: it stays", red, red},
        {"hover equal: it moves along", white, green},
        {"equal but for alpha counts as equal", Color(1, 1, 1, 0.5f), green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiApp ui;
        RefPtr<BWPanel> panel = RefPtr<BWPanel>::adopt(new BWPanel());
        RefPtr<Font> font = RefPtr<Font>::adopt(new FakeFont());
        RefPtr<BWLabel> label = RefPtr<BWLabel>::adopt(new BWLabel(font.get(), white, "abc"));
        EXPECT_FLOAT_EQ(label->getWidth(), 30);
        EXPECT_FLOAT_EQ(label->getHeight(), 14);
        label->setHoverColor(c.hover);
        // The hover colour follows along only while it matches the old text colour, and alpha is
        // left out of that comparison. Half-transparent white therefore counts as white and turns
        // green, while red stays red.
        label->setColor(green);
        EXPECT_EQ(label->getCurrentColour(), green);
        panel->addControl(label.get());
        ui.app()->addInputHandler(panel.get());
        label->setPosition(Vector3(100, 100, 0));
        ui.move(105, 105);
        EXPECT_EQ(label->getCurrentColour(), c.expectHover);
        ui.move(300, 300);
        EXPECT_EQ(label->getCurrentColour(), green);
    }
}

// The size is worked out when the text or the font is set, so the order of the calls shows. Text
// set before there is a font measures 0, and setting the font then catches up with 4 * 10 = 40.
// Empty text has two outcomes: setText keeps the font's height of 14, setFont gives 0.
TEST(Label, SizeFollowsFontAndText) {
    RefPtr<Font> font = RefPtr<Font>::adopt(new FakeFont());
    RefPtr<BWLabel> label = RefPtr<BWLabel>::adopt(new BWLabel());
    label->setText("abcd");
    EXPECT_FLOAT_EQ(label->getWidth(), 0); // no font yet
    label->setFont(font.get());
    EXPECT_FLOAT_EQ(label->getWidth(), 40);
    label->setText("");
    EXPECT_FLOAT_EQ(label->getHeight(), 14); // the font's extent of the empty text
    label->setFont(font.get());
    EXPECT_FLOAT_EQ(label->getHeight(), 0); // empty text in a new font
}

} // namespace
