#pragma once
// The game's angle constants in radians; PI itself lives in core/Pi.h.

#include "core/Pi.h"

// Radians of aim per logical unit of horizontal mouse motion.
constexpr float kAimFactor = PI / 700.0f;
