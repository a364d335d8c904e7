#pragma once
// The one high-score table of the program: a HighScoreList for every kind of
// game played, filed by GameTypeKey, and the name offered in the high-score
// entry dialog. The kinds are kept in the order in which each first got its
// list, which is the order of "HighScores.dat". The program entry owns the
// table and lends it to the main menu and the game screen.

#include "core/HashMap.h"
#include "core/String.h"
#include "records/GameTypeKey.h"
#include "records/HighScoreList.h"
#include "records/UserFile.h"

#include <cstdint>
#include <vector>

class HighScoreTable {
public:
    // The key's list, created with ten default entries on first use.
    HighScoreList& getList(const GameTypeKey& key);
    // The key's list, or null when it has none; creates nothing.
    const HighScoreList* findList(const GameTypeKey& key) const;

    void setCurrentName(const String& name) { m_currentName = name; }
    String getCurrentName() const { return m_currentName; }

    // Forgets every list ("Clear High Scores"); the current name stays.
    void clear();
    // Removes the cheesy entries of every list ("Clear Cheesy Scores").
    void removeCheesy();

    // The keys in creation order.
    std::vector<GameTypeKey>::const_iterator begin() const { return m_keys.begin(); }
    std::vector<GameTypeKey>::const_iterator end() const { return m_keys.end(); }
    uint32_t count() const { return static_cast<uint32_t>(m_keys.size()); }

private:
    std::vector<GameTypeKey> m_keys;
    HashMap<GameTypeKey, HighScoreList> m_lists;
    String m_currentName;
};

// One list as read from the file: its key and its entries in file order.
struct HighScoreFileTable {
    GameTypeKey key;
    std::vector<HighScoreEntry> entries;
};

struct HighScoreFile {
    UserFileStatus status;
    std::vector<HighScoreFileTable> tables;
};

// "HighScores.dat": "BHS0", u32 T, then T × {3 × i32 key, i32 E, E × entry}.
HighScoreFile parseHighScores(const std::vector<uint8_t>& bytes);
// Re-creates the lists through getList and insert, in file order.
void applyHighScores(const HighScoreFile& file, HighScoreTable& table);
std::vector<uint8_t> serializeHighScores(const HighScoreTable& table);

// Load from and save to the support folder, or the given folder.
void loadHighScores(HighScoreTable& table);
void loadHighScores(HighScoreTable& table, const String& folder);
bool saveHighScores(const HighScoreTable& table);
bool saveHighScores(const HighScoreTable& table, const String& folder);
