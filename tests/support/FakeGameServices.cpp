/*
 * Runs a game without a main loop: step() hands the queued input to the input handlers, calls the
 * update handlers, then moves the virtual clock. An event is stored as a closure that binds its
 * arguments and lacks just the handler, so dispatch() can offer it to one handler after another.
 * Both lists hold references and each pass walks a copy, which lets a handler add or remove
 * handlers from inside its own call.
 */
#include "tests/support/FakeGameServices.h"

#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "core/Precondition.h"

FakeGameServices::FakeGameServices() = default;

FakeGameServices::~FakeGameServices() {
    // Emptied through swaps, so a handler's destructor that removes another
    // handler meets a consistent list.
    std::vector<UpdateEntry> updates;
    updates.swap(m_updates);
    for (UpdateEntry& entry : updates) {
        entry.handler->detach();
    }
    std::vector<RefPtr<InputHandler>> inputs;
    inputs.swap(m_inputs);
}

// The queue is swapped out first, so input queued by a handler during this step waits for the next
// one.
void FakeGameServices::step(uint32_t ms) {
    std::vector<std::function<bool(InputHandler*)>> events;
    events.swap(m_queued);
    for (const auto& offer : events) {
        dispatch(offer);
    }
    runUpdates();
    // Moved last: a handler added at 100 is given 0 in the first step(16) and 16 in the second.
    m_ticks += ms;
}

void FakeGameServices::runUpdates() {
    const uint32_t now = m_ticks;
    // The pass walks a copy, so that a handler may change the list.
    const std::vector<UpdateEntry> pass = m_updates;
    for (const UpdateEntry& entry : pass) {
        // The copy still lists a handler removed earlier in the pass; removal detached it, so it
        // is skipped here.
        if (entry.handler->isAttached()) {
            entry.handler->update(nullptr, now - entry.startTicks);
        }
    }
}

void FakeGameServices::dispatch(const std::function<bool(InputHandler*)>& offer) {
    const std::vector<RefPtr<InputHandler>> pass = m_inputs;
    for (const RefPtr<InputHandler>& handler : pass) {
        if (offer(handler.get())) {
            return;
        }
    }
}

void FakeGameServices::queueKeyDown(int key, char unicode, int modifiers) {
    m_queued.push_back(
        [=](InputHandler* h) { return h->keyDown(nullptr, key, unicode, modifiers); });
}

void FakeGameServices::queueKeyUp(int key, char unicode, int modifiers) {
    m_queued.push_back([=](InputHandler* h) { return h->keyUp(nullptr, key, unicode, modifiers); });
}

void FakeGameServices::queueMouseDown(int buttonMask) {
    m_queued.push_back([=](InputHandler* h) { return h->mouseDown(nullptr, buttonMask, 0); });
}

void FakeGameServices::queueMouseUp(int buttonMask) {
    m_queued.push_back([=](InputHandler* h) { return h->mouseUp(nullptr, buttonMask, 0); });
}

void FakeGameServices::queueMouseMove(int x, int y, int dx, int dy) {
    m_queued.push_back([=](InputHandler* h) { return h->mouseMove(nullptr, x, y, dx, dy); });
}

void FakeGameServices::addUpdateHandler(UpdateHandler* handler) {
    bloopRequire(handler != nullptr, "addUpdateHandler: null handler");
    handler->attach();
    m_updates.push_back(UpdateEntry{RefPtr<UpdateHandler>(handler), m_ticks});
}

void FakeGameServices::removeUpdateHandler(UpdateHandler* handler) {
    // Held until every entry is gone, so the last release happens once the
    // list is consistent again.
    const RefPtr<UpdateHandler> keep(handler);
    // A handler added twice has two entries; both go, with one detach for each attach.
    for (auto it = m_updates.begin(); it != m_updates.end();) {
        if (it->handler.get() == handler) {
            handler->detach();
            it = m_updates.erase(it);
        } else {
            ++it;
        }
    }
}

void FakeGameServices::addInputHandler(InputHandler* handler) {
    bloopRequire(handler != nullptr, "addInputHandler: null handler");
    // Put in front, which gives dispatch() its newest-first order.
    m_inputs.insert(m_inputs.begin(), RefPtr<InputHandler>(handler));
}

void FakeGameServices::removeInputHandler(InputHandler* handler) {
    // Takes out one entry, the newest, if the handler was added more than once.
    for (auto it = m_inputs.begin(); it != m_inputs.end(); ++it) {
        if (it->get() == handler) {
            // Outlives the erase, so a destructor run by the last release finds the list whole.
            const RefPtr<InputHandler> keep = *it;
            m_inputs.erase(it);
            return;
        }
    }
}

void FakeGameServices::playSound(Sound* sound, const Vector3& position) {
    m_sounds.playSound(sound, position);
}
