#pragma once
// A piece that is not in a board cell: in flight, being cleared, falling, or
// a magic piece's animation. A mover sets its position, scale and rotation
// from its path every update. Board-relative pieces are in board units (the
// view adds the ceiling press); the fired piece is in view units already.
// Reference-counted: the game's list, the view and the movers share it.

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "game/BloopDesc.h"
#include "game/Path.h"

#include <cstdint>

class OffboardBloopDesc : public virtual RefCounter {
public:
    OffboardBloopDesc(const BloopDesc& desc, Path* path, const Vector3& start, bool boardRelative,
                      uint32_t duration);

    const BloopDesc& getDesc() const { return m_desc; }
    void setFrame(uint32_t frame) { m_desc.frame = frame; }
    Path* getPath() const { return m_path.get(); }
    void setPath(Path* path) { m_path = path; }
    const Vector3& getPosition() const { return m_position; }
    void setPosition(const Vector3& position) { m_position = position; }
    // The movement of the last update.
    const Vector3& getStep() const { return m_step; }
    void setStep(const Vector3& step) { m_step = step; }
    const Vector3& getStart() const { return m_start; }
    void setStart(const Vector3& start) { m_start = start; }
    const Vector3& getScale() const { return m_scale; }
    void setScale(const Vector3& scale) { m_scale = scale; }
    float getRotation() const { return m_rotation; }
    void setRotation(float rotation) { m_rotation = rotation; }
    bool isBoardRelative() const { return m_boardRelative != 0; }
    uint32_t getDuration() const { return m_duration; }

private:
    BloopDesc m_desc;
    RefPtr<Path> m_path;
    Vector3 m_position;
    Vector3 m_step{0.0f, 0.0f, 0.0f};
    Vector3 m_start;
    Vector3 m_scale{0.0f, 0.0f, 0.0f};
    float m_rotation = 0.0f;
    uint8_t m_boardRelative;
    uint32_t m_duration;
};
