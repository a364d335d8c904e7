#pragma once
// A game host for headless runs: it answers the kind of game, the player and
// the progress store it was given and counts every call the game and the
// rules make of it. It shows no map and goes on to no level by itself.

#include "game/GameHost.h"

#include <vector>

class RecordingGameHost : public GameHost {
public:
    explicit RecordingGameHost(const GameTypeKey& key = GameTypeKey(0, 0, 2)) : m_key(key) {}

    GameTypeKey getGameTypeKey() const override { return m_key; }
    // Null until a test gives one; not owned.
    Profile* getCurrentProfile() override { return m_profile; }
    void setCurrentProfile(Profile* profile) { m_profile = profile; }
    // Null until a test gives one; not owned.
    ProgressStore* getProgressStore() override { return m_progress; }
    void setProgressStore(ProgressStore* progress) { m_progress = progress; }
    void levelWon() override { ++m_levelWon; }
    void nextLevel() override { ++m_nextLevel; }
    void askHighScore(bool won) override {
        ++m_askHighScore;
        m_lastWon = won;
    }
    void afterHighScore() override { ++m_afterHighScore; }
    void placeRecorded() override { ++m_placeRecorded; }
    void showJourneyMap(int32_t legs, int32_t mapImage, int32_t, int32_t) override {
        m_mapLegs.push_back(legs);
        m_lastMapImage = mapImage;
    }

    void disableControl() override { ++m_disableControl; }
    void showSpiderScore(Spider* spider) override {
        ++m_spiderScoreCalls;
        m_spiderScore = spider;
    }
    // Kept, one per call; nextPlayer -1 is the final table.
    struct Table {
        std::vector<int32_t> totals;
        std::vector<std::vector<int32_t>> roundScores;
        int32_t nextPlayer;
    };
    void showTournamentResults(const std::vector<int32_t>& totals,
                               const std::vector<std::vector<int32_t>>& roundScores,
                               int32_t nextPlayer) override {
        m_tables.push_back(Table{totals, roundScores, nextPlayer});
    }

    int disableControlCalls() const { return m_disableControl; }
    // The spider whose points show, or null; and how often that changed.
    Spider* spiderScore() const { return m_spiderScore; }
    int spiderScoreCalls() const { return m_spiderScoreCalls; }
    const std::vector<Table>& tables() const { return m_tables; }
    int levelWonCalls() const { return m_levelWon; }
    int nextLevelCalls() const { return m_nextLevel; }
    int askHighScoreCalls() const { return m_askHighScore; }
    int afterHighScoreCalls() const { return m_afterHighScore; }
    int placeRecordedCalls() const { return m_placeRecorded; }
    bool lastWon() const { return m_lastWon; }
    // The legs of every map asked for, in order.
    const std::vector<int32_t>& mapLegs() const { return m_mapLegs; }
    int32_t lastMapImage() const { return m_lastMapImage; }

private:
    GameTypeKey m_key;
    Profile* m_profile = nullptr;
    ProgressStore* m_progress = nullptr;
    std::vector<int32_t> m_mapLegs;
    int32_t m_lastMapImage = -1;
    std::vector<Table> m_tables;
    Spider* m_spiderScore = nullptr;
    int m_spiderScoreCalls = 0;
    int m_disableControl = 0;
    int m_levelWon = 0;
    int m_nextLevel = 0;
    int m_askHighScore = 0;
    int m_afterHighScore = 0;
    int m_placeRecorded = 0;
    bool m_lastWon = false;
};
