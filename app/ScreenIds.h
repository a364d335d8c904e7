#pragma once
// The screens of the program by the number the screen machine keeps for each:
// a screen's GameState id, the transition that leads to it and the theme's
// group that holds its pictures. Every screen and every switch names its
// screen here; the unscoped enum converts to those int ids as it stands.

#include <cstdint>

namespace ScreenIds {
enum Screen : int32_t {
    kMainMenu = 2,
    kGame = 4,
    kEditor = 6,
};
} // namespace ScreenIds
