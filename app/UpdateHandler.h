#pragma once

// Something the application calls once per main-loop iteration, with the
// milliseconds since it was added (not since the last frame), so animations
// compute their state from elapsed time whatever the frame rate. A handler
// removes itself through Application::removeUpdateHandler when done; from then
// on it is not called, even later in the same pass.
//
// The attach count says how many entries of this handler the application's
// update list holds; only the application changes it.

#include <cstdint>

#include "core/RefCounter.h"

class Application;

class UpdateHandler : public virtual RefCounter {
public:
    ~UpdateHandler() override = default;

    // milliseconds: application clock at the start of the pass minus the
    // clock when the handler was added, in unsigned 32-bit arithmetic.
    virtual void update(Application* app, uint32_t milliseconds) = 0;

    void attach() { ++m_attachCount; }
    void detach() { --m_attachCount; }
    bool isAttached() const { return m_attachCount > 0; }

private:
    int32_t m_attachCount = 0;
};
