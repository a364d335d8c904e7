#pragma once
// The longest name the game keeps, in bytes: a player's name typed into the
// high-score entry, a profile's name, a puzzle's name typed into the editor.
// Every box that takes such a name stops there, and the readers of the
// high-score table, the profiles and the puzzle sets refuse a longer one as
// they refuse other damage, so every name the game writes it reads again,
// and no file from outside hands the screens a name of megabytes.

#include <cstdint>

constexpr uint32_t kMaxNameLength = 64;
