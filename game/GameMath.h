#pragma once
// The angle constant of the game code. Replays depend on every build rounding
// alike, so the game uses this single-precision value, never the exact pi.

constexpr float PI = 3.14159f;

// Radians of aim per logical unit of horizontal mouse motion.
constexpr float kAimFactor = PI / 700.0f;
