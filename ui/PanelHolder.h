#pragma once
// What every holder of a panel shown over the screen shares: show puts the
// holder's handlers on the application's lists and hide takes them off, each
// only when it changes something, and both ask for a redraw unless the holder
// was made without one. By default the handlers are one panel, which joins the
// draw list and then the input list and leaves them in the same order; a
// holder with more of them (a picture under its panel, hotkeys, an update)
// moves them in its own joinLists and leaveLists. What is the holder's own
// comes in at fixed places, so that the order of every side effect is the
// same for all of them:
//
//   show: isShown turns true, beforeJoin, joinLists, afterJoin, the redraw
//         request, traceShown
//   hide: leaveLists, afterLeave, isShown turns false, the redraw request
//
// A holder hides itself in its own destructor: by the time this base goes,
// the holder's steps are gone with it. The application and the panel are not
// owned; the holder keeps its panel. Main thread only.

class Application;
class BWPanel;

class PanelHolder {
public:
    virtual ~PanelHolder() = default;
    PanelHolder(const PanelHolder&) = delete;
    PanelHolder& operator=(const PanelHolder&) = delete;

    void show();
    void hide();
    bool isShown() const { return m_shown; }

protected:
    enum class Redraw { kAsk, kNone };

    explicit PanelHolder(Application* app, Redraw redraw = Redraw::kAsk)
        : m_app(app), m_redraw(redraw) {}

    // The panel the default joinLists and leaveLists move; set once it is
    // built, before the first show.
    void setPanel(BWPanel* panel) { m_panel = panel; }
    // Off the lists as hide takes it, without afterLeave and without a
    // redraw: for a holder that goes with everything behind it.
    void takeOffLists();

    Application* const m_app;

private:
    virtual void joinLists();
    virtual void leaveLists();
    // Before the handlers join the lists.
    virtual void beforeJoin() {}
    // The handlers are on the lists; the redraw is not asked for yet.
    virtual void afterJoin() {}
    // Last of show: the lines the program trace writes about the panel.
    virtual void traceShown() {}
    // The handlers are off the lists; isShown is still true.
    virtual void afterLeave() {}

    BWPanel* m_panel = nullptr;
    const Redraw m_redraw;
    bool m_shown = false;
};
