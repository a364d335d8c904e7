#pragma once
// Score and danger for groups of n pieces, shared by the landings, the magic
// pieces and the end of a level.

#include <cstdint>

// Danger change for a dropped group: -2n.
int32_t dropDanger(int32_t n);
// 10 n^2 for a dropped group, at most 10000.
int32_t dropScore(int32_t n);
// n^2 + 1 for a group carried off the board, at most 10000.
int32_t transportScore(int32_t n);
// End-of-level bonus for n shots left: 100 n, at least 100.
int32_t shotBonus(int32_t n);
