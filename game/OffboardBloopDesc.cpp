/*
 * Stores what the mover starts from; step, scale and rotation stay zero until their setters are
 * called.
 */
#include "game/OffboardBloopDesc.h"

OffboardBloopDesc::OffboardBloopDesc(const BloopDesc& desc, Path* path, const Vector3& start,
                                     bool boardRelative, uint32_t duration)
    : m_desc(desc), m_path(path), m_position(start), m_start(start),
      m_boardRelative(boardRelative ? 1 : 0), m_duration(duration) {}
