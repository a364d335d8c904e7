#pragma once
// Animates one peek: every pass moves it along its path and asks for a redraw;
// once its time is up it leaves the collection and takes itself off the
// update list. Holds the peek and the collection.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "frontend/PeekBloop.h"
#include "frontend/PeekBloopCollection.h"

class PeekBloopAgent : public UpdateHandler {
public:
    PeekBloopAgent(PeekBloop* peek, PeekBloopCollection* collection);
    ~PeekBloopAgent() override = default;

    void update(Application* app, uint32_t msSinceAdded) override;

private:
    RefPtr<PeekBloop> m_peek;
    RefPtr<PeekBloopCollection> m_collection;
};
