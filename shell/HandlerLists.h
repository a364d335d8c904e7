#pragma once

// The application's three handler lists and the passes over them. Each
// handler is held by reference count; the newest draw and input handlers
// come first, update handlers run in the order they were added. A pass
// walks a copy, so a handler may change the lists while it runs, and the
// copy keeps its room from pass to pass, so an idle screen's passes
// allocate nothing; a pass begun inside another (a nested loop) takes a
// copy of its own. One exists per application, owned by it.

#include <cstdint>
#include <vector>

#include "core/RefPtr.h"

class Application;
class DrawHandler;
class Graphics;
class InputHandler;
class UpdateHandler;

class HandlerLists {
public:
    HandlerLists();
    ~HandlerLists();

    HandlerLists(const HandlerLists&) = delete;
    HandlerLists& operator=(const HandlerLists&) = delete;

    void addDraw(DrawHandler* handler);
    void removeDraw(DrawHandler* handler);
    void addInput(InputHandler* handler);
    void removeInput(InputHandler* handler);
    // now is the application's clock (ms): the handler's time counts from it.
    // A play handler's time runs on the play clock instead (playTicks).
    void addUpdate(UpdateHandler* handler, uint32_t now, bool play = false);
    // Takes off every entry of the handler.
    void removeUpdate(UpdateHandler* handler);
    // Empties every list, update handlers detached.
    void clear();

    // Whether an input handler is a dialog.
    bool anyDialog() const;
    // Whether handler stands on the input list.
    bool hasInput(const InputHandler* handler) const;
    // The input handlers, newest first; dispatch walks a copy.
    const std::vector<RefPtr<InputHandler>>& input() const { return m_input; }
    // Entries on each list (a handler added twice stands twice).
    int32_t drawCount() const { return static_cast<int32_t>(m_draw.size()); }
    int32_t inputCount() const { return static_cast<int32_t>(m_input.size()); }
    int32_t updateCount() const { return static_cast<int32_t>(m_updates.size()); }

    // Play handlers are not run while held, and the held time is taken off
    // the play clock.
    void holdPlay(bool held, uint32_t now);
    bool isPlayHeld() const { return m_playHeld; }
    // The application clock now, less every held time.
    uint32_t playTicks(uint32_t now) const;

    // Runs each attached update handler with the time since it was added,
    // play handlers on the play clock unless it is held.
    void runUpdates(Application* app, uint32_t now);
    // Draws each draw handler, newest nearest, until one says it covered the
    // picture.
    void drawAll(Application* app, Graphics* graphics);

private:
    struct UpdateEntry {
        RefPtr<UpdateHandler> handler;
        // On the play clock for a play handler.
        uint32_t startTicks;
        bool play;
    };

    std::vector<RefPtr<DrawHandler>> m_draw;
    // The snapshot drawAll walks, kept for its room; whether a walk is on it.
    std::vector<RefPtr<DrawHandler>> m_drawPass;
    bool m_drawPassBusy = false;
    std::vector<RefPtr<InputHandler>> m_input;
    std::vector<UpdateEntry> m_updates;
    // The copy an update pass walks, kept between passes for its capacity.
    std::vector<UpdateEntry> m_updatePass;
    bool m_updatesRunning = false;
    bool m_playHeld = false;
    // When the hold began, and the held time before it.
    uint32_t m_heldSince = 0;
    uint32_t m_heldTotal = 0;
};
