// Dialogs and the message box: centring, frame, title, content coordinates,
// keyboard buttons, and the box's show, hide and self-deletion.

#include <gtest/gtest.h>

#include <functional>

#include "assets/ThemeSlots.h"
#include "tests/support/UiHarness.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/MessageDialog.h"

namespace {

using Log = std::vector<std::string>;

// Puts dialogs and message boxes on the application's real handler lists and checks where frame,
// title and contents land, and which events get past them. A listener registered before any dialog
// writes down what it receives and claims nothing, so its log shows what the dialog let through.
// Plain dialogs are filled first and then shown by adding them to both the draw and the input
// list. The message box tests go through showMessage, which does that by itself, and close the box
// by key or by mouse.
class Block : public BWControl {
public:
    Block(float x, float y, float w, float h) {
        setPosition(Vector3(x, y, 0));
        setSize(w, h);
    }
    // Fills from the local origin, so the recorded call shows where the dialog's transform has put
    // the contents.
    void draw(Application*, Graphics* g) override {
        g->fillRect(kWhite, Vector3(0, 0, 0), getSize());
    }
};

// Stands behind the dialogs and writes down what reaches it.
class Behind : public InputHandler {
public:
    explicit Behind(Log& log) : m_log(log) {}
    bool keyDown(Application*, int key, char, int) override { return put("down", key); }
    bool keyUp(Application*, int key, char, int) override { return put("up", key); }
    bool mouseDown(Application*, int mask, int) override { return put("press", mask); }
    bool mouseMove(Application*, int, int, int, int) override { return put("move", 0); }

private:
    bool put(const char* what, int n) {
        m_log.push_back(std::string(what) + " " + std::to_string(n));
        // Leaves the event unclaimed; this handler only listens.
        return false;
    }
    Log& m_log;
};

class Call : public BWEventHandler {
public:
    explicit Call(std::function<void(Application*)> f) : m_f(std::move(f)) {}
    void onClick(Application* app, int) override { m_f(app); }

private:
    std::function<void(Application*)> m_f;
};

struct DialogFixture : ::testing::Test {
    void SetUp() override {
        // Has to come before the dialog is added: handlers added later are asked first, so only
        // what the dialog passes on arrives here.
        ui.app()->addInputHandler(RefPtr<Behind>::adopt(new Behind(behind)).get());
        dialog = RefPtr<BWDialog>::adopt(new BWDialog(ui.theme(), ui.graphics()));
    }
    // Drawing and input are separate lists, and the dialog needs both. Layout can be read without
    // this call, as the content offset is known before the dialog is shown.
    void show() {
        ui.app()->addDrawHandler(dialog.get());
        ui.app()->addInputHandler(dialog.get());
    }
    UiApp ui;
    Log behind;
    RefPtr<BWDialog> dialog;
};

TEST_F(DialogFixture, OddContentsStartAtTheTruncatedHalf) {
    RefPtr<Block> block = RefPtr<Block>::adopt(new Block(0, 0, 101, 30));
    dialog->addControl(block.get());
    // Around a centre of 400 by 300, 400 - 50.5 = 349.5 across and 300 - 15 + 3 = 288 down. The
    // offset keeps the half, while drawing cuts it off and starts at 349.
    EXPECT_FLOAT_EQ(dialog->getContentOffset().x, 349.5f);
    EXPECT_FLOAT_EQ(dialog->getContentOffset().y, 288.0f);
    show();
    ui.drawFrame();
    const std::vector<DrawCall> centre =
        ui.graphics()->of(ui.theme()->getImage(kImageDialogCentre));
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_FLOAT_EQ(centre[0].x, 349);
    EXPECT_FLOAT_EQ(centre[0].y, 285);
    EXPECT_FLOAT_EQ(centre[0].w, 101);
    // Contents 3 units below the centre piece's top, flush with its left.
    const std::vector<DrawCall> fills = ui.graphics()->ofOp("fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].x, 349);
    EXPECT_FLOAT_EQ(fills[0].y, 288);
    // Corners at their own size around it.
    const std::vector<DrawCall> br =
        ui.graphics()->of(ui.theme()->getImage(kImageDialogBottomRight));
    ASSERT_EQ(br.size(), 1u);
    // The corner starts where the centre piece ends: 349 + 101 = 450 across and 285 + 30 = 315
    // down.
    EXPECT_FLOAT_EQ(br[0].x, 450);
    EXPECT_FLOAT_EQ(br[0].y, 315);
}

TEST_F(DialogFixture, AWideTitleWidensTheFrameAndPointerStillLandsOnControls) {
    Log log;
    RefPtr<Block> block = RefPtr<Block>::adopt(new Block(-20, -10, 40, 20));
    block->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log)).get());
    dialog->addControl(block.get());
    dialog->setTitle("A title of twenty ch"); // 200 wide
    float x1, y1, x2, y2;
    dialog->getContentBox(x1, y1, x2, y2);
    EXPECT_FLOAT_EQ(x1, -20);
    // The title widens the box to the right only: the left edge stays at -20, and -20 + 200 = 180.
    EXPECT_FLOAT_EQ(x2, 180);
    show();
    ui.drawFrame();
    const std::vector<DrawCall> fills = ui.graphics()->ofOp("fill");
    ASSERT_EQ(fills.size(), 1u);
    // A box 200 wide centred on 400 begins at 300. The block's own x of -20 is the box's left
    // edge, so it lands there and not 20 units further left.
    EXPECT_FLOAT_EQ(fills[0].x, 300);
    const std::vector<DrawCall> text = ui.graphics()->ofOp("text");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].colour, kWhite);
    // The title is drawn twice, first in white and then one unit to the left on top of it.
    EXPECT_FLOAT_EQ(text[1].x, text[0].x - 1);

    // The block is drawn from 300 to 340 across; hover follows the drawing.
    ui.move(static_cast<int>(fills[0].x) + 1, static_cast<int>(fills[0].y) + 1);
    ui.move(static_cast<int>(fills[0].x) + 45, static_cast<int>(fills[0].y) + 1);
    EXPECT_EQ(log, (Log{"enter", "leave"}));
    // Every mouse event is the dialog's; none reaches behind.
    ui.press(1);
    EXPECT_TRUE(behind.empty());
}

TEST_F(DialogFixture, ReturnAndEscapePressTheirButtonsOnRelease) {
    Log log;
    RefPtr<Font> font = RefPtr<Font>::adopt(new FakeFont());
    RefPtr<BWButton> cancel = RefPtr<BWButton>::adopt(new BWButton(ui.theme(), font.get()));
    cancel->setText("Cancel");
    cancel->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log, "first")).get());
    cancel->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log, "second")).get());
    // The role ties the button to its key: cancel answers to Escape, default to Return.
    dialog->addButton(cancel.get(), BWDialog::kRoleCancel);
    show();

    ui.keyDown(27);
    // The key going down does nothing yet; the button is clicked when the key comes up.
    EXPECT_TRUE(log.empty());
    ui.keyUp(27);
    // A key click reaches the handlers in the order they were added, with mask 1 as for the first
    // mouse button, and without a down or up of its own.
    EXPECT_EQ(log, (Log{"first click:1", "second click:1"}));
    // Return has no button here, and 'p' never has: both reach behind.
    ui.key(13);
    ui.key('p', 'p');
    // Escape is missing from this list, so the dialog kept both halves of it. It lets a key pass
    // only when no button answers to it.
    EXPECT_EQ(behind, (Log{"down 13", "up 13", "down 112", "up 112"}));
}

// The message box over the real lists.
using MessageFixture = DialogFixture;

TEST_F(MessageFixture, FlagsChooseTheButtons) {
    struct Case {
        int flags;
        const char* first;
        const char* second;
    };
    // Bit 1 asks for the first button, bit 2 for the second, and bit 4 changes the wording from Ok
    // and Cancel to Yes and No. So 6 = 4 + 2 gives a lone "No", and 0 falls back to "Ok".
    const Case cases[] = {
        {0, "Ok", nullptr},  {1, "Ok", nullptr}, {2, nullptr, "Cancel"}, {3, "Ok", "Cancel"},
        {5, "Yes", nullptr}, {6, nullptr, "No"}, {7, "Yes", "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Only built and looked at, never shown, so it can live on the stack; a box from
        // showMessage deletes itself.
        MessageDialog box(ui.app(), "Title", "Some text", c.flags);
        BWButton* first = box.getFirstButton();
        BWButton* second = box.getSecondButton();
        ASSERT_EQ(first != nullptr, c.first != nullptr);
        ASSERT_EQ(second != nullptr, c.second != nullptr);
        if (first != nullptr) {
            EXPECT_STREQ(first->getText().c_str(), c.first);
            EXPECT_FLOAT_EQ(first->getPosition().x, 0);
            EXPECT_FLOAT_EQ(first->getPosition().y, 24); // 14 + 10
            EXPECT_EQ(box.getDialog()->getButton(BWDialog::kRoleDefault), first);
        }
        if (second != nullptr) {
            EXPECT_STREQ(second->getText().c_str(), c.second);
            // The second button stands 5 units to the right of the first, or takes its place at 0
            // when there is none.
            const float expectX = first != nullptr ? first->getWidth() + 5 : 0;
            EXPECT_FLOAT_EQ(second->getPosition().x, expectX);
            EXPECT_EQ(box.getDialog()->getButton(BWDialog::kRoleCancel), second);
        }
    }
}

TEST_F(MessageFixture, TheBoxHidesRunsTheCallerAndDeletesItself) {
    Log log;
    // Captured beforehand so that the box has something to let go of when it opens and to restore
    // when it closes.
    ui.app()->captureMouse(true);
    ASSERT_TRUE(ui.app()->isMouseCaptured());
    ui.resetRedraws();
    bool capturedInHandler = false;
    RefPtr<Call> yes = RefPtr<Call>::adopt(new Call([&](Application* app) {
        capturedInHandler = static_cast<SDLApplication*>(app)->isMouseCaptured();
        log.push_back("yes");
    }));
    RefPtr<Call> no = RefPtr<Call>::adopt(new Call([&](Application*) { log.push_back("no"); }));
    EXPECT_FALSE(ui.app()->isDialogShown()) << "the plain handler behind is no dialog";
    MessageDialog::showMessage(ui.app(), "Question", "Really?", 7, yes.get(), no.get());
    EXPECT_TRUE(ui.app()->isDialogShown());
    EXPECT_GE(ui.redraws(), 1);
    EXPECT_FALSE(ui.app()->isMouseCaptured());
    ui.drawFrame();
    EXPECT_EQ(ui.graphics()->of(ui.theme()->getImage(kImageDialogCentre)).size(), 1u);

    ui.keyDown(13);
    ui.keyUp(13);
    EXPECT_EQ(log, (Log{"yes"}));
    // The capture is given back before the caller's handler runs, so the handler finds the mouse
    // as it was before the box opened.
    EXPECT_TRUE(capturedInHandler);
    EXPECT_TRUE(ui.app()->isMouseCaptured());
    EXPECT_FALSE(ui.app()->isDialogShown());
    ui.drawFrame();
    EXPECT_TRUE(ui.graphics()->of(ui.theme()->getImage(kImageDialogCentre)).empty());
    // Gone from the lists: keys reach behind again.
    behind.clear();
    ui.key(13);
    EXPECT_EQ(behind, (Log{"down 13", "up 13"}));
}

TEST_F(MessageFixture, ACallerMayShowASecondBoxFromItsHandler) {
    Log log;
    // Created before the first handler, whose action hands it on to the second box.
    RefPtr<Call> second = RefPtr<Call>::adopt(new Call([&](Application*) { log.push_back("2"); }));
    RefPtr<Call> first = RefPtr<Call>::adopt(new Call([&](Application* app) {
        log.push_back("1");
        // Runs while the first box is still dealing with its click, so closing that box must not
        // take the new one along.
        MessageDialog::showMessage(app, "Next", "Second box", 1, second.get(), nullptr);
    }));
    MessageDialog::showMessage(ui.app(), "First", "First box", 3, first.get(), nullptr);

    // Click "Ok" with the mouse: find it where the frame draws it.
    ui.drawFrame();
    const std::vector<DrawCall> caps = ui.graphics()->of(ui.theme()->getImage(kImageButtonEnd));
    ASSERT_FALSE(caps.empty());
    // Three units in from the corner of the first cap drawn, which is the left end of "Ok".
    ui.move(static_cast<int>(caps[0].x) + 3, static_cast<int>(caps[0].y) + 3);
    ui.press(1);
    ui.release(1);
    EXPECT_EQ(log, (Log{"1"}));
    ui.drawFrame();
    // Exactly one frame is drawn: the first box has gone and the second one has outlived it.
    EXPECT_EQ(ui.graphics()->of(ui.theme()->getImage(kImageDialogCentre)).size(), 1u);
    // Escape: the second box has no cancel button, so it passes.
    behind.clear();
    ui.key(27);
    EXPECT_EQ(behind, (Log{"down 27", "up 27"}));
    ui.key(13);
    EXPECT_EQ(log, (Log{"1", "2"}));
    ui.drawFrame();
    EXPECT_TRUE(ui.graphics()->of(ui.theme()->getImage(kImageDialogCentre)).empty());
}

} // namespace
