#pragma once
// The angle constant of the whole program, in radians. Replays depend on every
// build rounding alike, so angles use this single-precision value, never the
// exact pi.

constexpr float PI = 3.14159f;
