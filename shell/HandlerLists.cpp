#include "shell/HandlerLists.h"

#include <algorithm>

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "core/Vector3.h"
#include "graphics/Graphics.h"

namespace {

template <class T> bool removeFirst(std::vector<RefPtr<T>>& list, T* handler) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == handler) {
            // Held until the entry is gone, so a destructor that touches the
            // list finds it consistent.
            const RefPtr<T> keep = *it;
            list.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace

HandlerLists::HandlerLists() = default;

HandlerLists::~HandlerLists() = default;

void HandlerLists::addDraw(DrawHandler* handler) {
    m_draw.insert(m_draw.begin(), RefPtr<DrawHandler>(handler));
}

void HandlerLists::removeDraw(DrawHandler* handler) {
    removeFirst(m_draw, handler);
}

void HandlerLists::addInput(InputHandler* handler) {
    m_input.insert(m_input.begin(), RefPtr<InputHandler>(handler));
}

void HandlerLists::removeInput(InputHandler* handler) {
    removeFirst(m_input, handler);
}

void HandlerLists::addUpdate(UpdateHandler* handler, uint32_t now, bool play) {
    handler->attach();
    m_updates.push_back(
        UpdateEntry{RefPtr<UpdateHandler>(handler), play ? playTicks(now) : now, play});
}

void HandlerLists::holdPlay(bool held, uint32_t now) {
    if (held == m_playHeld) {
        return;
    }
    if (held) {
        m_heldSince = now;
    } else {
        m_heldTotal += now - m_heldSince;
    }
    m_playHeld = held;
}

uint32_t HandlerLists::playTicks(uint32_t now) const {
    // While held the play clock stands where the hold began.
    return (m_playHeld ? m_heldSince : now) - m_heldTotal;
}

void HandlerLists::removeUpdate(UpdateHandler* handler) {
    // Held until every entry is gone, so the last release happens once the
    // list is consistent again.
    const RefPtr<UpdateHandler> keep(handler);
    for (auto it = m_updates.begin(); it != m_updates.end();) {
        if (it->handler.get() == handler) {
            handler->detach();
            it = m_updates.erase(it);
        } else {
            ++it;
        }
    }
}

void HandlerLists::clear() {
    // Emptied through swaps, so a handler's destructor that removes another
    // handler meets a consistent list.
    std::vector<RefPtr<DrawHandler>> draw;
    draw.swap(m_draw);
    std::vector<RefPtr<InputHandler>> input;
    input.swap(m_input);
    std::vector<UpdateEntry> updates;
    updates.swap(m_updates);
    for (UpdateEntry& entry : updates) {
        entry.handler->detach();
    }
}

bool HandlerLists::anyDialog() const {
    return std::any_of(m_input.begin(), m_input.end(),
                       [](const RefPtr<InputHandler>& handler) { return handler->isDialog(); });
}

bool HandlerLists::hasInput(const InputHandler* handler) const {
    return std::any_of(
        m_input.begin(), m_input.end(),
        [handler](const RefPtr<InputHandler>& entry) { return entry.get() == handler; });
}

void HandlerLists::runUpdates(Application* app, uint32_t now) {
    std::vector<UpdateEntry> nested;
    std::vector<UpdateEntry>& pass = m_updatesRunning ? nested : m_updatePass;
    const bool outer = !m_updatesRunning;
    pass.assign(m_updates.begin(), m_updates.end());
    m_updatesRunning = true;
    // Read once: a hold let go during the pass must not hand the rest of it
    // the held time.
    const uint32_t playNow = playTicks(now);
    for (const UpdateEntry& entry : pass) {
        if (!entry.handler->isAttached() || (entry.play && m_playHeld)) {
            continue;
        }
        entry.handler->update(app, (entry.play ? playNow : now) - entry.startTicks);
    }
    // The references go now: a handler taken off the list dies with the
    // pass, as it would with a local copy.
    pass.clear();
    if (outer) {
        m_updatesRunning = false;
    }
}

void HandlerLists::drawAll(Application* app, Graphics* graphics) {
    // A snapshot: a handler that removes itself or its neighbour while
    // drawing stays alive, and the walk stays on its own copy (the frame
    // sketch draws every pass too).
    std::vector<RefPtr<DrawHandler>> own;
    const bool outer = !m_drawPassBusy;
    std::vector<RefPtr<DrawHandler>>& pass = outer ? m_drawPass : own;
    m_drawPassBusy = true;
    pass = m_draw;
    const float n = static_cast<float>(pass.size());
    graphics->pushMatrix();
    for (size_t i = 0; i < pass.size(); ++i) {
        const float m = static_cast<float>(m_draw.size());
        graphics->loadIdentity();
        graphics->translate(Vector3(0.0f, 0.0f, -static_cast<float>(i) / n));
        graphics->scale(Vector3(1.0f, 1.0f, m > 0.0f ? 1.0f / m : 1.0f));
        if (pass[i]->draw(app, graphics)) {
            break;
        }
    }
    graphics->popMatrix();
    pass.clear();
    if (outer) {
        m_drawPassBusy = false;
    }
}
