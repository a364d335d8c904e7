// Check boxes, option cyclers and menu options.

#include <gtest/gtest.h>

#include "assets/ThemeSlots.h"
#include "tests/support/UiHarness.h"
#include "ui/BWCheckbox.h"
#include "ui/BWComboMenuOption.h"
#include "ui/BWMenuOption.h"
#include "ui/BWPanel.h"

namespace {

using Log = std::vector<std::string>;

// Works check boxes, option cyclers and menu options with the pointer and checks the values they
// take, what their handlers hear and which pictures are drawn. A click is a move followed by a
// press and a release, sent through the panel that the fixture registers for drawing and input.
// The cycler tests extend that fixture with three options of values 0 to 2. Pictures belong to the
// tests and not to the controls, so a control has to leave the panel before its pictures go.
struct ChoiceFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
    }
    UiApp ui;
    RefPtr<BWPanel> panel;
    FakeFont font;
};

// Reads the box's value from inside its handlers.
class ValueSpy : public BWEventHandler {
public:
    ValueSpy(Log& log, BWCheckbox* box) : m_log(log), m_box(box) {}
    void onClick(Application*, int) override { put("click"); }
    void onChange() override { put("change"); }

private:
    void put(const char* what) {
        m_log.push_back(std::string(what) + (m_box->isChecked() ? " on" : " off"));
    }
    Log& m_log;
    // A plain pointer, because the box holds a reference to this spy: a counted one back would
    // keep both alive for good.
    BWCheckbox* m_box;
};

TEST_F(ChoiceFixture, CheckboxHandlersSeeOldValueOnClickAndNewOnChange) {
    Log log;
    RefPtr<BWCheckbox> box = RefPtr<BWCheckbox>::adopt(new BWCheckbox(&font));
    box->setSize(20, 20);
    box->setPosition(Vector3(100, 100, 0));
    box->setText("Sound");
    box->setTextOffset(Vector3(10, 8, 0));
    box->addEventHandler(RefPtr<ValueSpy>::adopt(new ValueSpy(log, box.get())).get());
    panel->addControl(box.get());

    ui.move(105, 105);
    ui.press(1);
    ui.release(1);
    // The click is told before the value flips and the change after it, so a click handler still
    // reads the old value.
    EXPECT_EQ(log, (Log{"click off", "change on"}));
    log.clear();
    ui.wheel(8); // toggles too, but tells no click
    EXPECT_EQ(log, (Log{"change off"}));
    log.clear();
    // The wheel has already switched the box off, so this sets the value it has, and the handlers
    // are told of a change all the same.
    box->setChecked(false);
    EXPECT_EQ(log, (Log{"change off"}));

    ui.drawFrame();
    const std::vector<DrawCall> text = ui.graphics()->ofOp("text");
    ASSERT_EQ(text.size(), 1u);
    // The text offset counts from the box's right edge across but from its top down: 100 + 20 + 10
    // = 130 and 100 + 8 = 108.
    EXPECT_FLOAT_EQ(text[0].x, 130);
    EXPECT_FLOAT_EQ(text[0].y, 108);
    EXPECT_EQ(ui.graphics()->of(ui.theme()->getImage(kImageCheckboxEmpty)).size(), 1u);
    // Pointing at the label does not reach the box.
    EXPECT_EQ(panel->controlAt(135, 110), nullptr);
}

struct CyclerFixture : ChoiceFixture {
    void SetUp() override {
        ChoiceFixture::SetUp();
        cycler = RefPtr<BWComboMenuOption>::adopt(new BWComboMenuOption(ui.theme()));
        for (int v = 0; v < 3; ++v) {
            cycler->addOption(v, &pictures[v], &hovers[v]);
        }
        cycler->setPosition(Vector3(400, 300, 0)); // 100 x 40 centred here
        cycler->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log)).get());
        panel->addControl(cycler.get());
    }
    // The option pictures live in the fixture: let the cycler go first.
    void TearDown() override {
        panel->removeControl(cycler.get());
        cycler = nullptr;
    }
    void clickAt(int x) {
        ui.move(x, 300);
        ui.press(1);
        ui.release(1);
    }
    FakeImage pictures[3] = {{60, 40}, {60, 40}, {60, 40}};
    FakeImage hovers[3] = {{60, 40}, {60, 40}, {60, 40}};
    FakeImage big{80, 50};
    FakeImage small{10, 10};
    RefPtr<BWComboMenuOption> cycler;
    Log log;
};

TEST_F(CyclerFixture, ZonesAndWrapping) {
    // The option pictures are 60 wide and each arrow adds 20, which makes 100. The anchor is half
    // of that, so a cycler placed at 400 covers 350 to 450.
    EXPECT_FLOAT_EQ(cycler->getWidth(), 100);
    EXPECT_FLOAT_EQ(cycler->getAnchor().x, 50);
    // Both borders belong to the middle zone: 20 and 80 give 0, while 19 is already the left arrow
    // (1) and 81 the right one (2).
    const struct {
        int localX;
        int zone;
    } zones[] = {{19, 1}, {20, 0}, {80, 0}, {81, 2}};
    for (const auto& z : zones) {
        ui.move(350 + z.localX, 300);
        EXPECT_EQ(cycler->getZone(), z.zone) << z.localX;
    }

    // A click on the middle steps forward, just as the right arrow does.
    clickAt(400); // middle: 0 -> 1
    EXPECT_EQ(cycler->getSelectedValue(), 1);
    clickAt(355); // left arrow: 1 -> 0
    // Stepping back from the first option wraps to the last.
    clickAt(355); // 0 -> 2
    EXPECT_EQ(cycler->getSelectedValue(), 2);
    clickAt(445); // right arrow: 2 -> 0
    EXPECT_EQ(cycler->getSelectedValue(), 0);
    // Only changes reach the handlers, never clicks.
    for (const std::string& entry : log) {
        EXPECT_TRUE(entry == "change" || entry == "enter" || entry == "leave" ||
                    entry.rfind("down", 0) == 0 || entry.rfind("up", 0) == 0)
            << entry;
    }
}

TEST_F(CyclerFixture, HoverPictureOnlyOverTheMiddle) {
    ui.move(400, 300);
    ui.drawFrame();
    EXPECT_EQ(ui.graphics()->of(&hovers[0]).size(), 1u);
    // Over the middle neither arrow is lit; the hover picture and a lit arrow belong to different
    // zones.
    EXPECT_EQ(ui.graphics()->of(ui.theme()->getImage(kImageArrowLit)).size(), 0u);
    ui.move(355, 300);
    ui.drawFrame();
    EXPECT_EQ(ui.graphics()->of(&pictures[0]).size(), 1u);
    const std::vector<DrawCall> lit = ui.graphics()->of(ui.theme()->getImage(kImageArrowLit));
    ASSERT_EQ(lit.size(), 1u);
    // The left arrow is the right one's picture mirrored, drawn at the cycler's left edge.
    EXPECT_EQ(lit[0].flip, 1);
    EXPECT_FLOAT_EQ(lit[0].x, 350);
}

TEST_F(CyclerFixture, SelectionByValueAndSizing) {
    cycler->addOption(1, &pictures[0], &hovers[0]); // a second option with value 1
    cycler->selectValue(1);
    // Indices 1 and 3 both hold value 1 now, and the first match wins.
    EXPECT_EQ(cycler->getSelectedIndex(), 1u);
    cycler->selectValue(42);
    // A value that no option has leaves the selection where it was.
    EXPECT_EQ(cycler->getSelectedIndex(), 1u);

    cycler->addOption(9, &big, &big);
    // The widest option sets the size: 80 + 2 * 20 = 120. The anchor is worked out again with it,
    // so the cycler stays centred on its position.
    EXPECT_FLOAT_EQ(cycler->getWidth(), 120);
    EXPECT_FLOAT_EQ(cycler->getHeight(), 50);
    EXPECT_FLOAT_EQ(cycler->getAnchor().y, 25);
    cycler->addOption(10, &small, &small);
    // A smaller option added later does not shrink the cycler.
    EXPECT_FLOAT_EQ(cycler->getWidth(), 120);
}

TEST_F(ChoiceFixture, CyclerWithoutOptionsIgnoresClicks) {
    RefPtr<BWComboMenuOption> empty =
        RefPtr<BWComboMenuOption>::adopt(new BWComboMenuOption(ui.theme()));
    empty->setSize(100, 40);
    panel->addControl(empty.get());
    ui.move(50, 20);
    ui.press(1);
    ui.release(1);
    // With no options there is nothing to step to, and the value reads as 0. Choosing an index is
    // different: it must name an existing option, or the program stops.
    EXPECT_EQ(empty->getSelectedValue(), 0);
    // This style runs the test program again for the child process, where the default one carries
    // on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(empty->setSelectedIndex(0), "index");
}

TEST_F(ChoiceFixture, MenuOptionSizeMarkersAndPressedLook) {
    FakeImage image(200, 40), hover(180, 44), marker(16, 16);
    RefPtr<BWMenuOption> option =
        RefPtr<BWMenuOption>::adopt(new BWMenuOption(&image, &hover, &marker));
    // The wider picture, 200, plus a marker of 16 and a gap of 10 on each side makes 252. The
    // height is that of the taller picture, 44.
    EXPECT_FLOAT_EQ(option->getWidth(), 252);
    EXPECT_FLOAT_EQ(option->getHeight(), 44);
    EXPECT_FLOAT_EQ(option->getAnchor().x, 126);
    EXPECT_FLOAT_EQ(option->getAnchor().y, 22);
    option->setPosition(Vector3(400, 300, 0));
    panel->addControl(option.get());

    ui.drawFrame();
    EXPECT_TRUE(ui.graphics()->of(&marker).empty());
    ui.move(400, 300);
    ui.drawFrame();
    EXPECT_EQ(ui.graphics()->of(&hover).size(), 1u);
    const std::vector<DrawCall> markers = ui.graphics()->of(&marker);
    ASSERT_EQ(markers.size(), 2u);
    // Centred 90 + 8 + 10 units either side of the hover picture's centre.
    EXPECT_FLOAT_EQ(markers[0].x + 8, 400 - 108);
    EXPECT_FLOAT_EQ(markers[1].x + 8, 400 + 108);
    ui.press(1);
    ui.drawFrame();
    // Pressing brings back the plain picture, but the markers stay.
    EXPECT_EQ(ui.graphics()->of(&image).size(), 1u);
    EXPECT_EQ(ui.graphics()->of(&marker).size(), 2u);
    ui.release(1);
    // The pictures are locals of this test while the panel belongs to the fixture, so the option
    // must leave the panel before they go.
    panel->removeControl(option.get());
}

} // namespace
