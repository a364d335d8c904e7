// The text box through the real key dispatch: typing, editing keys, paste,
// key repeat, the focus and its end, and the scrolled drawing.

#include <gtest/gtest.h>

#include <SDL.h>

#include "tests/support/UiHarness.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWPanel.h"
#include "ui/BWTextBox.h"

namespace {

using Log = std::vector<std::string>;

// Sends key, pointer and clock steps through UiApp to a focused text box and checks its text,
// cursor, change events and drawing. KeyWatch is an input handler that logs the keys it is given
// and claims none of them, which shows what the box swallowed and what it let pass. The fixture
// focuses the box during setup, so a test can type at once. Time moves only when a test advances
// it, which makes the repeat times exact.
class KeyWatch : public InputHandler {
public:
    explicit KeyWatch(Log& log) : m_log(log) {}
    bool keyDown(Application*, int key, char, int) override { return put("down", key); }
    bool keyUp(Application*, int key, char, int) override { return put("up", key); }

private:
    bool put(const char* what, int key) {
        m_log.push_back(std::string(what) + " " + std::to_string(key));
        return false;
    }
    Log& m_log;
};

struct TextBoxFixture : ::testing::Test {
    void SetUp() override {
        // The watch goes in before the panel and before the box takes the focus, so the keys it
        // sees are those the box let through.
        ui.app()->addInputHandler(RefPtr<KeyWatch>::adopt(new KeyWatch(behind)).get());
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
        box = RefPtr<BWTextBox>::adopt(new BWTextBox(ui.theme(), &font));
        box->setSize(200, 50);
        box->setPosition(Vector3(100, 100, 0));
        box->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log)).get());
        panel->addControl(box.get());
        box->focus(ui.app());
    }
    // Counts the entries that are exactly "change", so pointer events in the same log do not
    // disturb the number.
    int changes() const {
        int n = 0;
        for (const std::string& e : log) {
            n += e == "change" ? 1 : 0;
        }
        return n;
    }
    std::string text() const { return box->getText().c_str(); }
    // Uses one value as both key code and character, which fits lower-case letters and digits
    // because SDL gives those keys their ASCII codes.
    void type(char c) { ui.key(c, c); }

    // Outlives the application, whose lists hold the box that holds it.
    FakeFont font;
    UiApp ui;
    Log log;
    Log behind;
    RefPtr<BWPanel> panel;
    RefPtr<BWTextBox> box;
};

TEST_F(TextBoxFixture, TypingAndEditingKeys) {
    EXPECT_FLOAT_EQ(box->getHeight(), 40); // kImageTextBoxMiddle's height, not 50
    type('p');
    type('q');
    ui.key(SDLK_LEFT);
    type('r');
    EXPECT_EQ(text(), "prq");
    // The left arrow puts the cursor between p and q. The r goes in there and moves the cursor on
    // from 1 to 2.
    EXPECT_EQ(box->getCursor(), 2);
    EXPECT_EQ(changes(), 3);

    ui.key(SDLK_END); // no character: swallowed, changes nothing
    // setText leaves the cursor at the end of the new text, which the delete and backspace below
    // depend on.
    box->setText("ab");
    log.clear();
    ui.resetRedraws();
    ui.key(SDLK_DELETE); // at the end: nothing to delete
    EXPECT_EQ(changes(), 0);
    // The key asks for a redraw even though the text stayed the same.
    EXPECT_GE(ui.redraws(), 1);
    ui.key(SDLK_BACKSPACE);
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(changes(), 1);
    EXPECT_TRUE(behind.empty()); // every key was the box's
}

TEST_F(TextBoxFixture, PasteTakesPrintableBytesOnTheReleaseOfV) {
    const struct {
        const char* name;
        std::string clipboard;
        size_t inserted;
    } cases[] = {
        {"tab, ab and a newline", "\tab\n", 2},
        {"two thousand bytes", std::string(2000, 'x'), BWTextBox::kMaxPaste},
        {"a letter beyond ASCII", "\xc5\xa1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText("");
        log.clear();
        ui.platform().clipboard =
            String(c.clipboard.c_str(), static_cast<uint32_t>(c.clipboard.size()));
        ui.keyDown(SDLK_v, 'v', KMOD_LCTRL);
        // The key press alone pastes nothing and types no v; the text arrives with the release.
        EXPECT_EQ(text(), "");
        ui.keyUp(SDLK_v, 'v', KMOD_LCTRL);
        EXPECT_EQ(text().size(), c.inserted);
        // A paste sends one change for each byte that goes in, not one for the whole paste. For
        // the first case that is 2, since the tab and the newline are dropped.
        EXPECT_EQ(changes(), static_cast<int>(c.inserted));
    }
}

// A bounded box (a name's) takes no byte past its bound, however it comes:
// typed, repeated, pasted or set.
TEST_F(TextBoxFixture, ABoundedBoxTakesNoBytePastItsBound) {
    box->setMaxLength(4);
    for (const char c : std::string("abcdef")) {
        type(c);
    }
    EXPECT_EQ(text(), "abcd");
    EXPECT_EQ(changes(), 4);
    ui.platform().clipboard = "xyz";
    ui.keyDown(SDLK_v, 'v', KMOD_LCTRL);
    ui.keyUp(SDLK_v, 'v', KMOD_LCTRL);
    EXPECT_EQ(text(), "abcd");
    EXPECT_EQ(changes(), 4) << "a full box fires nothing";
    // Room made in the middle is filled there, and no further.
    ui.key(SDLK_LEFT);
    ui.key(SDLK_LEFT);
    // The two left arrows give ab|cd, and the backspace a|cd. That leaves room for one byte, so of
    // "xyz" just the x goes in, at the cursor.
    ui.key(SDLK_BACKSPACE);
    ui.keyDown(SDLK_v, 'v', KMOD_LCTRL);
    ui.keyUp(SDLK_v, 'v', KMOD_LCTRL);
    EXPECT_EQ(text(), "axcd");
    EXPECT_EQ(box->getCursor(), 2);

    box->setText("a name far longer than four");
    // setText cuts to the first four bytes rather than refusing the text.
    EXPECT_EQ(text(), "a na");
    EXPECT_EQ(box->getCursor(), 4);
    box->setMaxLength(2);
    // Lowering the bound cuts the text already there and pulls the cursor back from 4 to 2.
    EXPECT_EQ(text(), "a ");
    EXPECT_EQ(box->getCursor(), 2);
    box->setMaxLength(0);
    box->setText(String(std::string(3000, 'n').c_str()));
    EXPECT_EQ(text().size(), 3000u) << "0 bounds nothing";
}

TEST_F(TextBoxFixture, PasteOnceWhenCtrlIsLetGoBeforeVInTheSameDrain) {
    ui.platform().clipboard = "ab";
    // As SDL reports "xdotool key ctrl+v": V's own release says Ctrl is up.
    ui.inOneDrain({ScriptedEventSource::keyDown(SDLK_LCTRL, 0),
                   ScriptedEventSource::keyDown(SDLK_v, KMOD_LCTRL, 'v'),
                   ScriptedEventSource::keyUp(SDLK_LCTRL, 0),
                   ScriptedEventSource::keyUp(SDLK_v, 0, 'v')});
    // The paste happens once although V's release no longer carries Ctrl, and no v is typed in its
    // place.
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(changes(), 2);
}

TEST_F(TextBoxFixture, ControlQQuitsWithoutTyping) {
    ui.key(SDLK_q, 'q', KMOD_LCTRL);
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(ui.app()->isRunning());
}

TEST_F(TextBoxFixture, AHeldKeyRepeatsFrom540MsEvery40) {
    const struct {
        uint32_t at;
        size_t repeats;
    } steps[] = {{499, 0}, {500, 0}, {540, 1}, {579, 1}, {580, 2}, {1000, 12}};
    ui.keyDown('x', 'x');
    uint32_t now = 0;
    // The press itself types one x, hence 1 + repeats. The first repeat falls at 540 and the next
    // ones 40 apart, so at 1000 there are 1 + (1000 - 540) / 40 = 12, rounded down.
    for (const auto& s : steps) {
        ui.advance(s.at - now);
        now = s.at;
        EXPECT_EQ(text().size(), 1 + s.repeats) << s.at;
    }
    ui.keyUp('x', 'x');
    ui.advance(500);
    // Still the 13 from time 1000: the release stopped the repeat.
    EXPECT_EQ(text().size(), 13u);

    // A late first update makes up every repeat due.
    box->setText("");
    ui.keyDown('y', 'y');
    ui.advance(700);
    // One y from the press, one at 540 and four more at 580, 620, 660 and 700.
    EXPECT_EQ(text(), "yyyyyy");
    ui.keyUp('y', 'y');
}

TEST_F(TextBoxFixture, ReturnEndsTheFocusAndTheRepeat) {
    ui.keyDown('x', 'x');
    ui.advance(600);
    ui.keyDown(SDLK_RETURN, 13);
    // Return gives up the focus on its release, not on its press.
    EXPECT_TRUE(box->isFocused());
    ui.keyUp(SDLK_RETURN, 13);
    EXPECT_FALSE(box->isFocused());
    const std::string atRelease = text();
    // Two seconds pass while x has still not been released. A repeat that outlived the focus would
    // show as a longer text.
    for (int i = 0; i < 125; ++i) {
        ui.advance(16);
    }
    EXPECT_EQ(text(), atRelease);
    // The press was swallowed, the release passed on.
    EXPECT_EQ(behind, (Log{"up 13"}));
}

TEST_F(TextBoxFixture, APressOffTheBoxEndsTheFocusAndStillReachesThePanel) {
    Log buttonLog;
    RefPtr<BWButton> button = RefPtr<BWButton>::adopt(new BWButton(ui.theme(), &font));
    button->setText("Go");
    button->setPosition(Vector3(100, 200, 0));
    button->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(buttonLog)).get());
    panel->addControl(button.get());

    ui.move(150, 120); // on the box: the focus stays
    ui.press(1);
    ui.release(1);
    EXPECT_TRUE(box->isFocused());
    ui.move(300, 120); // exactly on the right edge, which is outside
    ui.press(1);
    EXPECT_FALSE(box->isFocused());
    ui.release(1);
    ui.move(110, 210);
    // The focus is taken again with the pointer already over the button, so the one press below
    // must both end the focus and reach the button.
    box->focus(ui.app());
    ui.press(1);
    ui.release(1);
    EXPECT_FALSE(box->isFocused());
    EXPECT_EQ(buttonLog, (Log{"enter", "down:1", "up:1", "click:1"}));
    // A wheel turn over the unfocused box focuses it.
    ui.move(150, 120);
    ui.wheel(8);
    EXPECT_TRUE(box->isFocused());
}

TEST_F(TextBoxFixture, TheTextScrollsToKeepTheCursorInside) {
    box->setText(String(std::string(18, 'w').c_str())); // 180 wide
    ui.drawFrame();
    const std::vector<DrawCall> text = ui.graphics()->ofOp("text");
    ASSERT_EQ(text.size(), 1u);
    // The text starts 15 units inside the box and is scrolled 20 to the left, so it begins at 95,
    // outside the box's own left edge at 100.
    EXPECT_FLOAT_EQ(text[0].x, 100 + 15 - 20);
    EXPECT_FLOAT_EQ(text[0].y, 100 + 25 - 8);
    const std::vector<DrawCall> cursor = ui.graphics()->ofOp("fill");
    ASSERT_EQ(cursor.size(), 1u);
    // The cursor stands after the last letter: 115 + 180 - 20 = 275, which is 10 short of the clip
    // edge at 285.
    EXPECT_FLOAT_EQ(cursor[0].x, 100 + 15 + 180 - 20);
    EXPECT_FLOAT_EQ(cursor[0].y, 128);
    EXPECT_FLOAT_EQ(text[0].clip.x2, 285);
}

TEST_F(TextBoxFixture, ReturnThroughAFocusedBoxPressesTheDialogsDefault) {
    Log okLog;
    RefPtr<BWDialog> dialog = RefPtr<BWDialog>::adopt(new BWDialog(ui.theme(), ui.graphics()));
    RefPtr<BWButton> ok = RefPtr<BWButton>::adopt(new BWButton(ui.theme(), &font));
    ok->setText("Ok");
    ok->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(okLog)).get());
    dialog->addButton(ok.get(), BWDialog::kRoleDefault);
    RefPtr<BWTextBox> name = RefPtr<BWTextBox>::adopt(new BWTextBox(ui.theme(), &font));
    name->setSize(200, 0);
    name->setPosition(Vector3(0, 40, 0));
    dialog->addControl(name.get());
    // The fixture's box gives up the focus first, so that the keys below go to the dialog's box.
    box->unfocus(ui.app());
    ui.app()->addDrawHandler(dialog.get());
    ui.app()->addInputHandler(dialog.get());
    name->focus(ui.app());

    type('a');
    ui.keyDown(SDLK_RETURN, 13);
    // The press of Return does not reach the button; its default action waits for the release.
    EXPECT_TRUE(okLog.empty());
    ui.keyUp(SDLK_RETURN, 13);
    // A click with no down or up before it, unlike a press with the pointer.
    EXPECT_EQ(okLog, (Log{"click:1"}));
    EXPECT_FALSE(name->isFocused());
    EXPECT_STREQ(name->getText().c_str(), "a");
}

TEST_F(TextBoxFixture, AFocusedBoxWithARunningRepeatMayBeDestroyed) {
    ui.keyDown('x', 'x');
    ui.advance(600);
    // The box goes away while it has the focus and x is still repeating. The time that passes next
    // would set off repeats if it were still being updated.
    panel->removeControl(box.get());
    box = nullptr;
    ui.advance(100);
    ui.keyUp('x', 'x');
    ui.key('z', 'z');
    // The press of x went to the box, so the watch sees its release alone (120). With the box
    // gone, both halves of z (122) get through.
    EXPECT_EQ(behind, (Log{"up 120", "down 122", "up 122"}));
}

} // namespace
