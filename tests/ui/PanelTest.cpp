// Dispatch of panels to their controls and of controls to their handlers,
// through the application's real handler lists.

#include <gtest/gtest.h>

#include "tests/support/UiHarness.h"
#include "ui/BWPanel.h"

#include <cstdio>

namespace {

using Log = std::vector<std::string>;

// A control that draws a marker and tells the log about every event it gets.
class Box : public BWControl {
public:
    Box(float x, float y, float w, float h) {
        setPosition(Vector3(x, y, 0));
        setSize(w, h);
    }
    // Draws at its own origin. The recorded x still comes out as the control's position, so the
    // offset is applied before this is called.
    void draw(Application*, Graphics* graphics) override {
        graphics->fillRect(kWhite, Vector3(0, 0, 0), getSize());
    }
};

struct PanelFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        a = RefPtr<Box>::adopt(new Box(100, 100, 50, 20));
        b = RefPtr<Box>::adopt(new Box(200, 100, 50, 20));
        // The temporary reference ends with the statement; from then on the control keeps its
        // handler alive.
        a->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log, "A")).get());
        b->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log, "B")).get());
        panel->addControl(a.get());
        panel->addControl(b.get());
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
    }

    UiApp ui;
    Log log;
    RefPtr<BWPanel> panel;
    RefPtr<Box> a;
    RefPtr<Box> b;
};

// Each script: a list of pointer steps; the log the controls' handlers see.
struct Script {
    const char* name;
    // Each step is a word and one or two numbers: a position for move, a button for press and
    // release, a mask for wheel.
    std::vector<std::string> steps;
    Log expected;
};

// A release goes to the control under the pointer, wherever the press was. A click follows the up
// when that control also took the press, and leaving it in between does no harm.
TEST_F(PanelFixture, ClicksNeedDownAndUpOnTheSameControl) {
    // Button 3 reaches the handlers as 2. In the case with two buttons the right release uses up
    // the press, so it gives up:2 and click:2, while the left release after it gives up:1 without
    // a click.
    const Script scripts[] = {
        {"press A, move to B, release",
         {"move 110 110", "press 1", "move 210 110", "release 1"},
         {"A enter", "A down:1", "A leave", "B enter", "B up:1"}},
        {"press A, leave and come back, release",
         {"move 110 110", "press 1", "move 10 300", "move 110 110", "release 1"},
         {"A enter", "A down:1", "A leave", "A enter", "A up:1", "A click:1"}},
        {"press in empty space, move onto A, release",
         {"move 10 300", "press 1", "move 110 110", "release 1"},
         {"A enter", "A up:1"}},
        {"left down, right down and up, left up",
         {"move 110 110", "press 1", "press 3", "release 3", "release 1"},
         {"A enter", "A down:1", "A down:2", "A up:2", "A click:2", "A up:1"}},
        {"wheel over a plain control calls nothing", {"move 110 110", "wheel 16"}, {"A enter"}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // Parks the pointer over empty space before the log is cleared. A script may end over A,
        // and its leave would otherwise be logged in the next one.
        ui.move(0, 300);
        log.clear();
        for (const std::string& step : script.steps) {
            int p = 0, q = 0;
            char word[16];
            // The width of 15 leaves room for the terminator in word. With a single number in the
            // step, q stays 0.
            std::sscanf(step.c_str(), "%15s %d %d", word, &p, &q);
            const std::string w = word;
            if (w == "move") {
                ui.move(p, q);
            } else if (w == "press") {
                ui.press(p);
            } else if (w == "release") {
                ui.release(p);
            } else if (w == "wheel") {
                ui.wheel(p);
            }
        }
        EXPECT_EQ(log, script.expected);
    }
}

// A covers x from 100 up to 150 and y from 100 up to 120, with the upper ends left out: 149 and
// 119 hit, 150 and 120 miss.
TEST_F(PanelFixture, EdgesAreHalfOpenAndTheNewestControlWins) {
    EXPECT_EQ(panel->controlAt(100, 100), a.get());
    EXPECT_EQ(panel->controlAt(149, 119), a.get());
    EXPECT_EQ(panel->controlAt(150, 110), nullptr);
    EXPECT_EQ(panel->controlAt(110, 120), nullptr);

    // Covers x 120 to 170, so it shares 120 to 150 with A, and the point 125, 105 lies in both.
    RefPtr<Box> over = RefPtr<Box>::adopt(new Box(120, 100, 50, 20));
    panel->addControl(over.get());
    EXPECT_EQ(panel->controlAt(125, 105), over.get());
    // Drawn last, so it lies on top.
    const std::vector<DrawCall>& calls = ui.drawFrame();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls.back().x, 120);
    // A hidden control is passed over in the search, so the one beneath it can be hit again.
    over->setVisible(false);
    EXPECT_EQ(panel->controlAt(125, 105), a.get());
}

TEST_F(PanelFixture, ModalFlagDecidesWhatIsConsumed) {
    Log behind;
    // Stands for whatever lies behind the panel. It has no mouseUp, which is why the releases
    // below leave no entry in its log.
    struct Behind : InputHandler {
        explicit Behind(Log& l) : log(l) {}
        bool keyDown(Application*, int, char, int) override { return put("key"); }
        bool mouseDown(Application*, int, int) override { return put("press"); }
        bool mouseMove(Application*, int, int, int, int) override { return put("move"); }
        bool put(const char* what) {
            log.push_back(what);
            return true;
        }
        Log& log;
    };
    // Taken off and added again so that the panel comes after Behind in the list. The handler
    // added last is asked first, so Behind sees just what the panel lets through.
    ui.app()->removeInputHandler(panel.get());
    ui.app()->addInputHandler(RefPtr<Behind>::adopt(new Behind(behind)).get());
    ui.app()->addInputHandler(panel.get());

    ui.move(110, 110); // over A: motion still reaches what lies behind
    ui.press(1);       // over A: consumed
    ui.release(1);
    ui.move(10, 300);
    ui.press(1); // over nothing: passes
    ui.release(1);
    ui.key('p', 'p');
    EXPECT_EQ(behind, (Log{"move", "move", "press", "key"}));

    behind.clear();
    // A modal panel consumes everything, even at 20, 20 where it has no control.
    panel->setModal(true);
    ui.move(20, 20);
    ui.press(1);
    ui.release(1);
    ui.key('p', 'p');
    EXPECT_TRUE(behind.empty());
}

// The panel looks for the control under the pointer on motion, not on buttons. Until then the one
// it remembers gets them, even a full click; the move by one unit then brings the leave.
TEST_F(PanelFixture, HiddenHoveredControlStillGetsButtonsUntilTheNextMotion) {
    ui.move(110, 110);
    a->setVisible(false);
    log.clear();
    ui.press(1);
    ui.release(1);
    ui.move(111, 110);
    EXPECT_EQ(log, (Log{"A down:1", "A up:1", "A click:1", "A leave"}));
}

// Handlers that change the handler list or the panel while a click runs.
class Remover : public BWEventHandler {
public:
    Remover(Log& log, std::function<void()> action) : m_log(log), m_action(std::move(action)) {}
    void onClick(Application*, int) override {
        // Logged before the action, so the entry stands even when the action takes this handler or
        // its control away.
        m_log.push_back("remover");
        m_action();
    }

private:
    Log& m_log;
    std::function<void()> m_action;
};

TEST_F(PanelFixture, HandlersMayRemoveThemselvesOthersOrTheirControl) {
    struct Case {
        const char* name;
        int action; // 0 itself, 1 the next handler, 2 the control from its panel
        Log again;  // a second press and release on the same place
    };
    // The walk runs over the handlers it started with, so the click reaches
    // the next handler in every case; what changed shows at the next click.
    const Case cases[] = {
        {"itself", 0, {"next down:1", "next up:1", "next click:1"}},
        {"the next handler", 1, {"remover"}},
        {"its control", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log l;
        RefPtr<Box> box = RefPtr<Box>::adopt(new Box(300, 300, 40, 40));
        RefPtr<EventLog> next = RefPtr<EventLog>::adopt(new EventLog(l, "next"));
        // Filled in once the remover exists. The lambda captures by reference, so it reads the
        // value at the time of the click.
        BWEventHandler* self = nullptr;
        BWControl* raw = box.get();
        BWEventHandler* nextRaw = next.get();
        RefPtr<Remover> remover = RefPtr<Remover>::adopt(new Remover(l, [&]() {
            if (c.action == 0) {
                raw->removeEventHandler(self);
            } else if (c.action == 1) {
                raw->removeEventHandler(nextRaw);
            } else {
                panel->removeControl(raw);
            }
        }));
        self = remover.get();
        box->addEventHandler(remover.get());
        box->addEventHandler(next.get());
        panel->addControl(box.get());
        remover = nullptr;
        next = nullptr;
        // With the test's references gone, removing the control or a handler during the click may
        // drop the last one outside the dispatch, so the dispatch must keep both alive until its
        // walk ends.
        box = nullptr; // the panel holds the only reference now
        ui.move(310, 310);
        ui.press(1);
        ui.release(1);
        EXPECT_EQ(l, (Log{"next enter", "next down:1", "next up:1", "remover", "next click:1"}));
        l.clear();
        ui.press(1);
        ui.release(1);
        // Now the change shows: without the remover only next is called, without next only the
        // remover, and without the control nothing is hit.
        EXPECT_EQ(l, c.again);
        ui.move(10, 300);
        panel->removeControl(raw);
    }
}

TEST_F(PanelFixture, RemovingTheHoveredControlClearsTheHover) {
    ui.move(110, 110);
    // Cleared before the removal, so a leave sent to A at that moment would show. None is
    // expected: the hover is dropped silently, and the next motion must not touch the destroyed
    // control.
    log.clear();
    panel->removeControl(a.get());
    a = nullptr; // destroyed now
    ui.move(210, 110);
    ui.press(1);
    ui.release(1);
    EXPECT_EQ(log, (Log{"B enter", "B down:1", "B up:1", "B click:1"}));
}

TEST(Control, CentresOnAnotherControl) {
    struct Plain : BWControl {
        void draw(Application*, Graphics*) override {}
    };
    Plain wide, narrow;
    wide.setPosition(Vector3(200, 0, 0));
    wide.setSize(100, 10);
    narrow.setSize(60, 10);
    narrow.centreHorizontallyOn(wide);
    // Half of the spare width is added to the wide control's x: 200 + (100 - 60) / 2 = 220.
    EXPECT_FLOAT_EQ(narrow.getPosition().x, 220);
}

} // namespace
