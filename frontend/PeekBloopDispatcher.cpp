/*
 * Builds four key-frame paths into a schedule once, then on every pass compares the time in the
 * cycle with that of the pass before to see which starts were crossed. Each crossing makes a fresh
 * peek, shared by the collection, which is drawn from, and an agent, which moves it and later
 * removes it. The paths stay with the schedule and serve again in every cycle.
 */
#include "frontend/PeekBloopDispatcher.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "frontend/PeekBloopAgent.h"
#include "game/GameMath.h"
#include "game/TweenPath.h"
#include "graphics/Image.h"

namespace {

struct Frame {
    float x;
    float y;
    float rotation;
    float time;
};

// Every key gets scale 1, so these peeks only move and turn. The returned reference keeps the path
// alive after the local one goes.
RefPtr<Path> makePath(const Frame (&frames)[4]) {
    RefPtr<TweenPath> path = RefPtr<TweenPath>::adopt(new TweenPath());
    for (const Frame& f : frames) {
        path->addKeyFrame(Vector3(f.x, f.y, 0.0f), Vector3(1.0f, 1.0f, 1.0f), f.rotation, f.time);
    }
    return RefPtr<Path>(path.get());
}

void addRecord(std::list<PeekBloopRecord>& schedule, uint32_t start, uint8_t kind, uint32_t frame,
               uint32_t duration, const Frame (&frames)[4]) {
    PeekBloopRecord record;
    record.start = start;
    record.desc = BloopDesc(kind, frame);
    record.path = makePath(frames);
    record.duration = duration;
    schedule.push_back(record);
}

} // namespace

PeekBloopDispatcher::PeekBloopDispatcher(PeekBloopCollection* collection)
    : m_collection(collection) {
    // In from the left edge, a rest, and out again.
    const Frame left[4] = {{-64.0f, 190.0f, -PI / 4.0f, 1.0f},
                           {40.0f, 190.0f, PI / 4.0f, 1.0f},
                           {40.0f, 190.0f, PI / 4.0f, 2.0f},
                           {-64.0f, 190.0f, -PI / 4.0f, 1.0f}};
    // Up from below.
    const Frame below[4] = {{250.0f, 250.0f, 0.0f, 1.0f},
                            {250.0f, 190.0f, 0.0f, 1.0f},
                            {250.0f, 190.0f, 0.0f, 2.0f},
                            {250.0f, 250.0f, 0.0f, 1.0f}};
    // Down from the top right corner, turning.
    const Frame corner[4] = {{560.0f, -50.0f, -PI / 4.0f, 1.0f},
                             {580.0f, 30.0f, -3.0f * PI / 4.0f, 1.0f},
                             {580.0f, 30.0f, -3.0f * PI / 4.0f, 1.0f},
                             {560.0f, -50.0f, -PI / 4.0f, 1.0f}};
    // Down from the top, a rest, then a roll out to the left.
    const Frame roll[4] = {{300.0f, -40.0f, PI / 8.0f, 1.0f},
                           {300.0f, 100.0f, 0.0f, 1.0f},
                           {300.0f, 100.0f, 0.0f, 3.0f},
                           {-40.0f, 100.0f, -PI / 4.0f, 2.0f}};
    // The records need not be sorted by start, as update() tests every one. In a cycle they run
    // from 1000 to 3000 ms, 3000 to 5000, 8000 to 10500 and 15000 to 20000, so all are over before
    // the wrap at 30000.
    addRecord(m_schedule, 1000, 3, 0, 2000, left);
    addRecord(m_schedule, 8000, 1, 0, 2500, below);
    addRecord(m_schedule, 3000, 2, 1, 2000, corner);
    addRecord(m_schedule, 15000, 4, 2, 5000, roll);
}

// The corner is fixed and the size comes from the theme's picture: one of 300 by 100 gives 220, 50
// to 520, 150. On false, window is left untouched.
bool PeekBloopDispatcher::findWindow(Application* app, Rect& window) {
    Theme* const theme = app->getTheme();
    Image* const image = themeImage(theme, kImageSilverWindow);
    if (image == nullptr) {
        return false;
    }
    window = Rect(kWindowX, kWindowY, kWindowX + static_cast<float>(image->getWidth()),
                  kWindowY + static_cast<float>(image->getHeight()));
    return true;
}

void PeekBloopDispatcher::update(Application* app, uint32_t msSinceAdded) {
    const uint32_t t = msSinceAdded % m_cycle;
    for (const PeekBloopRecord& record : m_schedule) {
        // The interval excludes the previous time and includes the current one, so a start fires
        // once: with 990 before and 1010 now, 1000 fires, and the next pass begins after 1010. On
        // the wrap, say from 29990 to 10, t is the smaller and nothing starts.
        if (m_previous < record.start && record.start <= t) {
            RefPtr<PeekBloop> peek = RefPtr<PeekBloop>::adopt(
                new PeekBloop(record.desc, record.path.get(), record.duration));
            m_collection->add(peek.get());
            Rect window;
            RefPtr<PeekBloopAgent> agent = RefPtr<PeekBloopAgent>::adopt(
                findWindow(app, window) ? new PeekBloopAgent(peek.get(), m_collection.get(), window)
                                        : new PeekBloopAgent(peek.get(), m_collection.get()));
            // The update list has to keep the agent from here on, since the local reference ends
            // with this block.
            app->addUpdateHandler(agent.get());
        }
    }
    // Moved on only after the loop, so that all records are tested against the same interval.
    m_previous = t;
}
