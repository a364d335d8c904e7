#pragma once
// Journey: a run of boards of rising difficulty from an 18-row level table,
// each with its own background picture and one of six tracks (a track for
// every three levels). After the 3rd, 6th, 9th, 12th and 15th cleared level
// the host shows the journey map; after the 18th the journey goes on with
// the 18th row, so it ends only when a board is lost or the game is
// abandoned. The score runs on from level to level, and the level reached
// with the score it began with is saved in the progress (extra 0) to be
// continued: as soon as a cleared level's tally is over (before the map), and
// when the game ends; a continued game draws a new board of that level. A
// game ended (by a quit) after its level was cleared and before the next
// began, the map up for instance, continues at the next level.
//
// A saved level outside the table (a damaged file) is no saved progress: the
// game starts at the first level with no score.

#include "game/GameParams.h"
#include "game/GameRecords.h"
#include "game/Rules.h"
#include "game/SingleGameRules.h"

#include <cstdint>

class JourneyRules : public Rules {
public:
    static constexpr int32_t kLevelCount = 18;
    // The map follows every third cleared level, up to the fifteenth.
    static constexpr int32_t kLevelsPerLeg = 3;
    static constexpr int32_t kTrackCount = 6;
    static constexpr int32_t kMapImageCount = 3;
    // The map picture, the route of all five legs, the route glowing.
    static const char* const kMapImagePaths[kMapImageCount];
    static const char* const kTrackPaths[kTrackCount];

    // The six values of a level, 0..17.
    static const SingleGameRules::Difficulty& levelValues(int32_t level);
    // "Images/journey/bg<level>.png", level 0..17.
    static String backgroundPathOf(int32_t level);
    // The track of level / 3.
    static String musicPathOf(int32_t level);

    // host: its progress holds the level to continue (may be null: nothing
    // to continue).
    JourneyRules(const GameParams& params, GameHost* host);

    int32_t getRows() const override { return levelValues(m_level).rows; }
    int32_t getColumns() const override { return levelValues(m_level).columns; }
    int32_t getDangerSteps() const override { return levelValues(m_level).dangerSteps; }
    int32_t getShotAllowance() const override { return levelValues(m_level).shotAllowance; }
    String getTitle() const override { return m_title; }
    void addAssets(GameAssets* assets) override;
    void pause(GameServices*, Game*) override {}
    void resume(GameServices*, Game*) override {}
    void start(GameServices*, Game*) override {}
    // The level is cleared; it counts so from now on.
    void levelWon(GameServices*, Game*) override { m_cleared = true; }
    // Remembers the score and saves the place at the next level, then the
    // map after every third level, else the next level at once.
    void levelDone(GameServices* services, Game* game, GameHost* host) override;
    void gameLost(GameServices*, Game*) override {}
    void gameOver(GameServices* services, Game* game, GameHost* host, HighScoreList* list,
                  bool won) override;
    void gameAbandoned(GameServices* services, Game* game, GameHost* host,
                       HighScoreList* list) override;
    void onDangerFull(GameServices* services, Game* game, Board* board,
                      MersenneTwister* rng) override;
    void fillBoard(Game* game, Board* board, MersenneTwister* rng) override;
    String getBackgroundPath() const override { return backgroundPathOf(m_level); }
    String getMusicPath() const override { return musicPathOf(m_level); }
    bool hasNextLevel() const override { return true; }
    void nextLevel() override;

    // 0-based row of the level table.
    int32_t getLevel() const { return m_level; }
    int32_t getLevelStartScore() const { return m_levelStartScore; }

private:
    // Where a game ended now would continue: the next level once this one is
    // cleared, with the score the game has.
    SavedPlace place(const Game* game) const;
    SavedPlace placeAt(int32_t level, int32_t score) const;

    int32_t m_level = 0;
    int32_t m_levelStartScore = 0;
    String m_title;
    GameTypeKey m_key;
    uint8_t m_continuing;
    // The score the continued level began with.
    int32_t m_savedScore = 0;
    int32_t m_mapImages[kMapImageCount] = {-1, -1, -1};
    // The current level is cleared; the next has not begun.
    bool m_cleared = false;
};
