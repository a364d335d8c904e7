#pragma once
// The "Timer" menu that the game's bar and the main menu's both carry: "Play for 5 Minutes" to
// "Play for 60 Minutes" and "Cancel Time Limit", each setting the one play-time limit
// (PlayTimeLimit). Like the "Window" menu, it is made anew for every bar.

#include "core/RefPtr.h"

class AppMenuBar;
class AppSubMenu;

// A new "Timer" menu made by bar, its six limits in rising order and then "Cancel Time Limit";
// cancelApart puts a separator before that last one, as the main menu's bar shows it.
RefPtr<AppSubMenu> makeTimerMenu(AppMenuBar* bar, bool cancelApart);
