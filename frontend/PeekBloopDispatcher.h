#pragma once
// Starts the main menu's peeks on a fixed 30 s schedule of four, measured
// from when the dispatcher was added (each visit of the menu starts the cycle
// anew). Every start puts a new peek into the collection and a new agent on
// the update list. Each agent is told the peek window's rectangle, so that
// it redraws only that. Holds the collection and the schedule's paths.

#include <cstdint>
#include <list>

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "frontend/PeekBloopCollection.h"
#include "game/BloopDesc.h"
#include "game/Path.h"
#include "graphics/Rect.h"

struct PeekBloopRecord {
    uint32_t start = 0; // ms into the cycle
    BloopDesc desc;
    RefPtr<Path> path;
    uint32_t duration = 0; // ms
};

class PeekBloopDispatcher : public UpdateHandler {
public:
    static constexpr uint32_t kCycleMs = 30000;
    // Where the main-menu view puts the top left corner of the peek window
    // (kImageSilverWindow), in logical units.
    static constexpr float kWindowX = 220.0f;
    static constexpr float kWindowY = 50.0f;

    explicit PeekBloopDispatcher(PeekBloopCollection* collection);
    ~PeekBloopDispatcher() override = default;

    void update(Application* app, uint32_t msSinceAdded) override;

    // The peek window as the view draws it, frame included; false while the
    // theme has no window image, when a peek redraws the whole picture.
    static bool findWindow(Application* app, Rect& window);

private:
    RefPtr<PeekBloopCollection> m_collection;
    uint32_t m_previous = 0;
    std::list<PeekBloopRecord> m_schedule;
    uint32_t m_cycle = kCycleMs;
};
