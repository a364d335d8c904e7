#pragma once
// An optional timing trace for scripts and benchmarks: when the environment
// variable BLOOPLAND_TRACE_FD names an open file descriptor, the program
// writes one line per event to it, each stamped with CLOCK_REALTIME in
// nanoseconds: "NS enter ID" when a screen is entered, "NS present ID" at the
// first picture after that, "NS frame" after every picture shown, "NS quit"
// when the main loop ends; the file panel and the preferences dialog add
// lines of their own ("chooser open", "prefs tab Sound", ...). Without the
// variable nothing is written.

#include "app/DrawHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"

class GameState;

namespace ProgramTrace {

// Whether a trace descriptor is set (read once).
bool enabled();
// "NS event" or, with id >= 0, "NS event id".
void write(const char* event, int id = -1);

} // namespace ProgramTrace

// Draws nothing; the first time it is drawn after arm() it writes the
// "present" line of that screen. A screen adds it last when it enters, so it
// is the newest handler and always drawn.
class TracePresentMarker : public DrawHandler {
public:
    void arm(int id) {
        m_id = id;
        m_armed = true;
    }
    bool draw(Application* app, Graphics* graphics) override;

private:
    int m_id = -1;
    bool m_armed = false;
};

// Watches for a screen change once per pass: when a new screen is current
// and no switch is still loading, it writes that screen's "enter" line and
// puts a fresh marker on top for its "present" line. The entry adds it as
// an update handler while a trace is wanted.
class ScreenTraceWatcher : public UpdateHandler {
public:
    ~ScreenTraceWatcher() override;
    void update(Application* app, uint32_t milliseconds) override;
    // Takes the marker off the draw list.
    void stop(Application* app);

private:
    GameState* m_last = nullptr;
    RefPtr<TracePresentMarker> m_marker;
};
