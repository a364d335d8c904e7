#pragma once
// Mode 5, Tournament: 2 to 8 players take turns on boards of one Single Game
// difficulty over 1 to 4 rounds. Every player of a round gets the same
// starting board and first pieces (the gameplay generator as the round's
// first player had it), each player's score runs on from turn to turn, and
// after every turn the host shows the table of every round's points and the
// totals. Nothing is recorded in profiles, progress or high-score lists.
//
// The final table shows once: after it the end of a level, a loss or an
// abandon changes nothing.

#include "core/MersenneTwister.h"
#include "game/SingleGameRules.h"

#include <cstdint>
#include <vector>

class TournamentRules : public SingleGameRules {
public:
    static constexpr int32_t kMinPlayers = 2;
    static constexpr int32_t kMaxPlayers = 8;
    static constexpr int32_t kMinRounds = 1;
    static constexpr int32_t kMaxRounds = 4;

    // Players and rounds outside their ranges are clamped into them.
    explicit TournamentRules(const GameParams& params);

    // 0-based.
    int32_t getCurrentPlayer() const { return m_player; }
    int32_t getCurrentRound() const { return m_round; }
    int32_t getPlayers() const { return m_players; }
    int32_t getRounds() const { return m_rounds; }
    bool isFinished() const { return m_finished; }
    // "Player P Round R" of a turn, both 1-based.
    static String turnTitle(int32_t player, int32_t round);

    String getTitle() const override { return m_title; }
    void start(GameServices*, Game*) override {}
    void levelWon(GameServices*, Game*) override {}
    void levelDone(GameServices* services, Game* game, GameHost* host) override;
    void gameLost(GameServices*, Game*) override {}
    void gameOver(GameServices* services, Game* game, GameHost* host, HighScoreList* list,
                  bool won) override;
    void gameAbandoned(GameServices* services, Game* game, GameHost* host,
                       HighScoreList* list) override;
    void fillBoard(Game* game, Board* board, MersenneTwister* rng) override;
    bool hasNextLevel() const override;
    void nextLevel() override;

private:
    void recordTurn(const Game* game);
    // The next player announced after this turn, 1-based.
    int32_t nextPlayerNumber() const { return (m_player + 1) % m_players + 1; }
    void showFinal(GameHost* host);

    int32_t m_player = 0;
    int32_t m_round = 0;
    int32_t m_players;
    int32_t m_rounds;
    String m_title;
    MersenneTwister m_saved;
    std::vector<int32_t> m_totals;
    std::vector<std::vector<int32_t>> m_roundScores;
    bool m_finished = false;
};
