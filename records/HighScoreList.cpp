#include "records/HighScoreList.h"

bool HighScoreList::qualifies(uint32_t score) const {
    for (const HighScoreEntry& entry : m_entries) {
        if (entry.score < score) {
            return true;
        }
    }
    return false;
}

void HighScoreList::insert(const String& name, uint32_t score, bool cheesy, bool won) {
    uint32_t position = 0;
    while (position < kEntries && m_entries[position].score >= score) {
        ++position;
    }
    if (position == kEntries) {
        return;
    }
    for (uint32_t i = kEntries - 1; i > position; --i) {
        m_entries[i] = m_entries[i - 1];
    }
    m_entries[position] = HighScoreEntry{name, score, cheesy, won};
}

void HighScoreList::removeCheesy() {
    uint32_t index = 0;
    uint32_t end = kEntries;
    // A removed entry pulls the next one into its place, which is examined
    // again; the places freed at the end hold fresh default entries and are
    // not examined.
    while (index < end) {
        if (!m_entries[index].cheesy) {
            ++index;
            continue;
        }
        for (uint32_t i = index; i + 1 < kEntries; ++i) {
            m_entries[i] = m_entries[i + 1];
        }
        m_entries[kEntries - 1] = HighScoreEntry();
        --end;
    }
}
