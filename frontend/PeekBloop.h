#pragma once
// One piece peeking into the main menu's top window: which piece, the path it
// follows and how long that takes, and where the path has put it so far.
// Positions are in the window's coordinates before its 0.6 scaling; the
// rotation is in radians. Holds a reference to its path.

#include <cstdint>

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "game/BloopDesc.h"
#include "game/Path.h"

class PeekBloop : public RefCounter {
public:
    // Starts at the path's beginning.
    PeekBloop(BloopDesc desc, Path* path, uint32_t durationMs);
    ~PeekBloop() override = default;

    // Moves to elapsedMs into the peek; true once the time is past the end.
    bool update(uint32_t elapsedMs);

    Vector3 getPosition() const { return m_position; }
    Vector3 getScale() const { return m_scale; }
    float getRotation() const { return m_rotation; }
    BloopDesc getDesc() const { return m_desc; }

private:
    BloopDesc m_desc;
    RefPtr<Path> m_path;
    Vector3 m_position{0.0f, 0.0f, 0.0f};
    Vector3 m_scale{1.0f, 1.0f, 1.0f};
    float m_rotation = 0.0f;
    uint32_t m_duration;
};
