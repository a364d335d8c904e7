#pragma once
// The main menu's last choice of players, mode and difficulty, kept in
// "Menu.dat" ("BMS0" and three int32) from one run to the next. The main menu
// applies a loaded choice through its own setters (players, then mode, then
// difficulty, so that its coupling rules apply and the difficulty wins).

#include "core/String.h"
#include "records/UserFile.h"

#include <cstdint>
#include <vector>

struct MenuChoices {
    int32_t players = 0;    // 0 single player, 1 multiplayer
    int32_t mode = 0;       // 0..5
    int32_t difficulty = 2; // 0..5
};

struct MenuChoiceFile {
    UserFileStatus status;
    bool valid = false; // all three values read and in range
    MenuChoices choices;
};

// A short file, or a value out of range, is ignored whole.
MenuChoiceFile parseMenuChoices(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> serializeMenuChoices(const MenuChoices& choices);

// True when the file gave a valid choice, which is then in out; otherwise out
// is unchanged.
bool readMenuChoices(MenuChoices& out);
bool readMenuChoices(MenuChoices& out, const String& folder);
bool writeMenuChoices(const MenuChoices& choices);
bool writeMenuChoices(const MenuChoices& choices, const String& folder);
