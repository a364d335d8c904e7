#include "frontend/PeekBloopAgent.h"

#include "app/Application.h"

PeekBloopAgent::PeekBloopAgent(PeekBloop* peek, PeekBloopCollection* collection)
    : m_peek(peek), m_collection(collection) {}

void PeekBloopAgent::update(Application* app, uint32_t msSinceAdded) {
    // Taking ourselves off the list may drop the list's last reference.
    RefPtr<PeekBloopAgent> self(this);
    if (m_peek->update(msSinceAdded)) {
        m_collection->remove(m_peek.get());
        app->removeUpdateHandler(this);
    }
    app->requestRedraw();
}
