#pragma once
// The pace of the characters that carry pieces to the cannon: the robot's
// pauses, its and the bubbles' speed, the robot's frame time, and the
// distances that follow from the board's size. Board units and ms.

#include "core/Vector3.h"

#include <cstdint>

namespace CharacterTiming {

constexpr float kSpeedFactor = 2.0f;
constexpr float kPauseMs = 187.5f / kSpeedFactor;
// Units per second.
constexpr float kSpeed = 800.0f * kSpeedFactor;
constexpr int32_t kRobotFrameMs = static_cast<int32_t>(26.75f / kSpeedFactor);
constexpr int32_t kRobotFrames = 7;
constexpr float kRiseMs = 150.0f;
constexpr float kDipMs = 150.0f;

// size: the board's W x H; the cannon stands at (W / 2, H - 96).
inline float robotWalk(const Vector3& size) {
    return (size.x / 2.0f + 38.4f) - (size.x - 179.2f);
}
inline float elevatorDrop(const Vector3& size) {
    const float h = static_cast<float>(static_cast<int32_t>(size.y));
    return static_cast<float>(static_cast<int32_t>(h - (size.y - 96.0f) + 50.0f));
}
inline int32_t bubbleDepth(const Vector3& size) {
    const float h = static_cast<float>(static_cast<int32_t>(size.y));
    return static_cast<int32_t>(2.0f * (h - (size.y - 96.0f) + 50.0f));
}

} // namespace CharacterTiming
