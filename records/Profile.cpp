/*
 * Keeps one player's counters and a short best-first score table per kind of game, created when
 * first asked for. The key order grows together with the map, so walking the keys reaches each
 * table once.
 */
#include "records/Profile.h"

#include <cstddef>

Profile::Profile(const String& name, int avatar, int32_t played, int32_t won)
    : m_name(name), m_avatar(static_cast<int8_t>(static_cast<uint8_t>(avatar & 0xFF))),
      m_played(played), m_won(won) {}

float Profile::getWinRatio() const {
    if (m_played == 0) {
        return 1.0f;
    }
    return static_cast<float>(m_won) / static_cast<float>(m_played);
}

std::vector<int32_t>& Profile::getScoreTable(const GameTypeKey& key) {
    if (!m_scores.contains(key)) {
        m_keyOrder.push_back(key);
        m_scores[key].assign(kScoresPerTable, 0);
    }
    return m_scores[key];
}

const std::vector<int32_t>* Profile::findScoreTable(const GameTypeKey& key) const {
    return m_scores.find(key);
}

void Profile::recordGame(bool won, const GameTypeKey& key, int32_t score) {
    // Counters wrap like the stored int32 rather than overflow.
    m_played = static_cast<int32_t>(static_cast<uint32_t>(m_played) + 1u);
    if (won) {
        m_won = static_cast<int32_t>(static_cast<uint32_t>(m_won) + 1u);
    }
    std::vector<int32_t>& table = getScoreTable(key);
    // With 50, 40, 30, 20, 10 a new 30 goes in before the 20, and the resize drops the 10. A score
    // that beats nothing leaves the table alone, though the game is still counted.
    for (size_t position = 0; position < table.size(); ++position) {
        if (table[position] < score) {
            table.insert(table.begin() + static_cast<std::ptrdiff_t>(position), score);
            table.resize(kScoresPerTable);
            return;
        }
    }
}
