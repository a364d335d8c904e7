// The shared show and hide of a panel's holder: the order of the lists, the
// holder's own steps and the redraw, each acting once, and the quiet take-down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "tests/support/StubApplication.h"
#include "ui/BWPanel.h"
#include "ui/PanelHolder.h"

namespace {

using Log = std::vector<std::string>;

// Writes down every list change and redraw request, naming the handler.
class ListLog : public StubApplication {
public:
    ListLog(Log& log, BWPanel* panel) : m_log(log), m_panel(panel) {}
    // The comparison converts m_panel to the handler type of the parameter, so it holds even
    // though the panel's draw and input bases may lie at different addresses. The call is written
    // down and not passed on, so no list keeps a handler here.
    void addDrawHandler(DrawHandler* h) override { put("+draw", h == m_panel); }
    void removeDrawHandler(DrawHandler* h) override { put("-draw", h == m_panel); }
    void addInputHandler(InputHandler* h) override { put("+input", h == m_panel); }
    void removeInputHandler(InputHandler* h) override { put("-input", h == m_panel); }
    void requestRedraw() override { m_log.push_back("redraw"); }

private:
    void put(const char* what, bool isPanel) {
        m_log.push_back(std::string(what) + (isPanel ? " panel" : " other"));
    }
    Log& m_log;
    BWPanel* m_panel;
};

// Writes its own steps to the same log as ListLog, so one sequence shows how they fall between the
// list changes and the redraw.
class Holder : public PanelHolder {
public:
    Holder(Application* app, BWPanel* panel, Log& log, Redraw redraw)
        : PanelHolder(app, redraw), m_log(log) {
        setPanel(panel);
    }
    // The hide belongs in this destructor: once the base destructor runs, virtual calls no longer
    // reach this class and afterLeave would be lost.
    ~Holder() override { hide(); }
    void quietly() { takeOffLists(); }
    using PanelHolder::Redraw;

private:
    void beforeJoin() override { put("beforeJoin"); }
    void afterJoin() override { put("afterJoin"); }
    void traceShown() override { put("traceShown"); }
    void afterLeave() override { put("afterLeave"); }
    void put(const char* step) {
        // Records the state as the step sees it. The flag is already set in beforeJoin and still
        // set in afterLeave, so a step that asks isShown gets true in both.
        m_log.push_back(std::string(step) + (isShown() ? " shown" : " hidden"));
    }
    Log& m_log;
};

struct PanelHolderTest : ::testing::Test {
    Log log;
    RefPtr<BWPanel> panel = RefPtr<BWPanel>::adopt(new BWPanel);
    // Declared last because its initialiser needs log and panel to exist.
    ListLog app{log, panel.get()};
};

TEST_F(PanelHolderTest, ShowAndHideRunTheirStepsInOrderOnce) {
    struct Case {
        const char* name;
        Holder::Redraw redraw;
        Log shown;
        Log hidden;
    };
    // The two cases differ just in the redraw, which comes after afterJoin and before traceShown
    // on the way in, and last on the way out.
    const std::vector<Case> cases = {
        {"with redraw",
         Holder::Redraw::kAsk,
         {"beforeJoin shown", "+draw panel", "+input panel", "afterJoin shown", "redraw",
          "traceShown shown"},
         {"-draw panel", "-input panel", "afterLeave shown", "redraw"}},
        {"without redraw",
         Holder::Redraw::kNone,
         {"beforeJoin shown", "+draw panel", "+input panel", "afterJoin shown", "traceShown shown"},
         {"-draw panel", "-input panel", "afterLeave shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holder holder(&app, panel.get(), log, c.redraw);
        log.clear();
        holder.show();
        EXPECT_TRUE(holder.isShown());
        // The log is compared after the repeated call, so a second show that did anything would
        // add entries and fail. The second hide below works the same way.
        holder.show();
        EXPECT_EQ(log, c.shown);
        log.clear();
        holder.hide();
        EXPECT_FALSE(holder.isShown());
        holder.hide();
        EXPECT_EQ(log, c.hidden);
        // Emptied before the holder's destructor runs at the end of the round, so whatever the
        // last one logged would show in the check after the loop.
        log.clear();
    }
    // Hidden, the holder's own destructor changes nothing.
    EXPECT_TRUE(log.empty());
}

TEST_F(PanelHolderTest, TakenOffQuietlyItSkipsItsOwnStepAndTheRedraw) {
    Holder holder(&app, panel.get(), log, Holder::Redraw::kAsk);
    // Taking off a holder that was never shown must not touch the lists.
    holder.quietly();
    EXPECT_TRUE(log.empty());
    holder.show();
    log.clear();
    holder.quietly();
    EXPECT_EQ(log, (Log{"-draw panel", "-input panel"}));
    EXPECT_FALSE(holder.isShown());
    // The quiet way also resets the shown state; otherwise this show would count as a repeat and
    // do nothing.
    holder.show();
    EXPECT_TRUE(holder.isShown());
}

// A holder with handlers of its own moves them instead of the panel.
class TwoLayers : public PanelHolder {
public:
    // Does not call setPanel, since the overrides below name the handlers themselves. Both
    // pointers are plain, so the caller must keep the panels alive until the holder has hidden.
    TwoLayers(Application* app, BWPanel* panel, BWPanel* under)
        : PanelHolder(app), m_panel(panel), m_under(under) {}
    ~TwoLayers() override { hide(); }

private:
    void joinLists() override {
        m_app->addDrawHandler(m_under);
        m_app->addDrawHandler(m_panel);
        m_app->addInputHandler(m_panel);
    }
    // Undoes joinLists in reverse order.
    void leaveLists() override {
        m_app->removeInputHandler(m_panel);
        m_app->removeDrawHandler(m_panel);
        m_app->removeDrawHandler(m_under);
    }
    BWPanel* m_panel;
    BWPanel* m_under;
};

TEST_F(PanelHolderTest, AHolderMayMoveHandlersOfItsOwn) {
    const RefPtr<BWPanel> under = RefPtr<BWPanel>::adopt(new BWPanel);
    {
        // The inner scope ends the holder while app, log and both panels still live, because its
        // destructor calls into them.
        TwoLayers holder(&app, panel.get(), under.get());
        holder.show();
        EXPECT_EQ(log, (Log{"+draw other", "+draw panel", "+input panel", "redraw"}));
        log.clear();
    }
    // Its destructor hid it.
    EXPECT_EQ(log, (Log{"-input panel", "-draw panel", "-draw other", "redraw"}));
}

} // namespace
