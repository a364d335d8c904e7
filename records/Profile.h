#pragma once
// One player's statistics: a name, the avatar (the character shown for the
// player, 1..8, kept as one byte), games played and won, and the five best
// scores for every kind of game, best first, zeros where nothing was entered.
// The kinds are kept in the order in which their tables were created, the
// order of "Profiles.dat". Owned by the ProfileList.

#include "core/HashMap.h"
#include "core/String.h"
#include "records/GameTypeKey.h"

#include <cstdint>
#include <vector>

class Profile {
public:
    static constexpr int kScoresPerTable = 5;

    // avatar keeps its low byte.
    Profile(const String& name, int avatar, int32_t played, int32_t won);

    String getName() const { return m_name; }
    // The avatar byte read as a signed 8-bit value.
    int32_t getAvatar() const { return m_avatar; }
    int32_t getGamesPlayed() const { return m_played; }
    int32_t getGamesWon() const { return m_won; }
    // won / played in single precision; 1.0 before the first game.
    float getWinRatio() const;

    // The five scores of the key, created as five zeros on first use.
    std::vector<int32_t>& getScoreTable(const GameTypeKey& key);
    // The key's scores, or null when it has none; creates nothing.
    const std::vector<int32_t>* findScoreTable(const GameTypeKey& key) const;

    // Counts the game, and enters score before the first lower score of the
    // key's table (signed comparison), which is then cut back to five.
    void recordGame(bool won, const GameTypeKey& key, int32_t score);

    std::vector<GameTypeKey>::const_iterator begin() const { return m_keyOrder.begin(); }
    std::vector<GameTypeKey>::const_iterator end() const { return m_keyOrder.end(); }
    int32_t count() const { return static_cast<int32_t>(m_keyOrder.size()); }

private:
    String m_name;
    int8_t m_avatar;
    int32_t m_played;
    int32_t m_won;
    std::vector<GameTypeKey> m_keyOrder;
    HashMap<GameTypeKey, std::vector<int32_t>> m_scores;
};
