#pragma once
// Ten high scores of one kind of game, best first: scores never increase from
// one entry to the next. Scores are unsigned; an entry carries the cheesy flag
// (earned with settings that make the game easier, or after a mulligan) and
// whether the game was won. A new list holds ten {"Bloop", 0, no, no} entries.
// Stored by value in the high-score table.

#include "core/String.h"

#include <cstdint>

struct HighScoreEntry {
    String name = String("Bloop");
    uint32_t score = 0;
    bool cheesy = false;
    bool won = false;
};

class HighScoreList {
public:
    static constexpr uint32_t kEntries = 10;

    // True when some entry is lower than score; an equal score does not qualify.
    bool qualifies(uint32_t score) const;
    // Puts the entry before the first lower one, after all equal ones; the
    // tenth falls off. A score no entry is lower than changes nothing.
    void insert(const String& name, uint32_t score, bool cheesy, bool won);
    // Removes every cheesy entry; the later ones move up and fresh default
    // entries fill the end.
    void removeCheesy();

    const HighScoreEntry* begin() const { return m_entries; }
    const HighScoreEntry* end() const { return m_entries + kEntries; }
    const HighScoreEntry& at(uint32_t index) const { return m_entries[index]; }
    uint32_t size() const { return kEntries; }

private:
    HighScoreEntry m_entries[kEntries];
};
