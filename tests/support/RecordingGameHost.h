#pragma once
// A game host for headless runs: it answers the kind of game and the player
// it was given and counts every call the game and the rules make of it.

#include "game/GameHost.h"

class RecordingGameHost : public GameHost {
public:
    explicit RecordingGameHost(const GameTypeKey& key = GameTypeKey(0, 0, 2)) : m_key(key) {}

    GameTypeKey getGameTypeKey() const override { return m_key; }
    // Null until a test gives one; not owned.
    Profile* getCurrentProfile() override { return m_profile; }
    void setCurrentProfile(Profile* profile) { m_profile = profile; }
    void levelWon() override { ++m_levelWon; }
    void nextLevel() override { ++m_nextLevel; }
    void askHighScore(bool won) override {
        ++m_askHighScore;
        m_lastWon = won;
    }
    void afterHighScore() override { ++m_afterHighScore; }

    int levelWonCalls() const { return m_levelWon; }
    int nextLevelCalls() const { return m_nextLevel; }
    int askHighScoreCalls() const { return m_askHighScore; }
    int afterHighScoreCalls() const { return m_afterHighScore; }
    bool lastWon() const { return m_lastWon; }

private:
    GameTypeKey m_key;
    Profile* m_profile = nullptr;
    int m_levelWon = 0;
    int m_nextLevel = 0;
    int m_askHighScore = 0;
    int m_afterHighScore = 0;
    bool m_lastWon = false;
};
