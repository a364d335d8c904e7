/*
 * Runs a tournament in which players take turns on one game, round by round. fillBoard loads the
 * current player's total into the game, recordTurn stores it back when the turn ends, and
 * nextLevel passes the turn on. The host shows the table between turns, and m_finished keeps later
 * events from recording or showing anything once the final table is up.
 */
#include "game/TournamentRules.h"

#include "game/Board.h"
#include "game/Game.h"
#include "game/GameHost.h"

#include <algorithm>
#include <cstdio>

namespace {

int32_t clampTo(int32_t value, int32_t low, int32_t high) {
    return std::min(std::max(value, low), high);
}

} // namespace

// Round scores start at -1, which tells a round not yet played from one that earned 0.
TournamentRules::TournamentRules(const GameParams& params)
    : SingleGameRules(params),
      m_players(clampTo(params.tournamentPlayers, kMinPlayers, kMaxPlayers)),
      m_rounds(clampTo(params.tournamentRounds, kMinRounds, kMaxRounds)), m_title(turnTitle(1, 1)),
      m_totals(static_cast<size_t>(m_players), 0),
      m_roundScores(static_cast<size_t>(m_players),
                    std::vector<int32_t>(static_cast<size_t>(m_rounds), -1)) {}

String TournamentRules::turnTitle(int32_t player, int32_t round) {
    char title[48];
    std::snprintf(title, sizeof(title), "Player %d Round %d", static_cast<int>(player),
                  static_cast<int>(round));
    return String(title);
}

void TournamentRules::fillBoard(Game* game, Board* board, MersenneTwister* rng) {
    // The first player of a round saves the generator's state and the others start from it, so the
    // fill draws the same numbers for each of them.
    if (m_player == 0) {
        m_saved = *rng;
    } else {
        *rng = m_saved;
    }
    game->setScore(m_totals[static_cast<size_t>(m_player)]);
    board->randomFill(rng, getStartingRows(), getSkulls());
    m_title = turnTitle(m_player + 1, m_round + 1);
}

bool TournamentRules::hasNextLevel() const {
    return m_player + 1 < m_players || m_round + 1 < m_rounds;
}

void TournamentRules::nextLevel() {
    m_player += 1;
    if (m_player >= m_players) {
        m_player = 0;
        m_round += 1;
    }
}

void TournamentRules::recordTurn(const Game* game) {
    const size_t player = static_cast<size_t>(m_player);
    const int32_t score = game->getScore();
    // The game's score carries on from the total: a player who starts at 500 and ends at 800
    // earned 300 this round.
    m_roundScores[player][static_cast<size_t>(m_round)] = score - m_totals[player];
    m_totals[player] = score;
}

void TournamentRules::showFinal(GameHost* host) {
    m_finished = true;
    host->disableControl();
    host->showTournamentResults(m_totals, m_roundScores, -1);
}

void TournamentRules::levelDone(GameServices*, Game* game, GameHost* host) {
    if (m_finished) {
        return;
    }
    recordTurn(game);
    if (hasNextLevel()) {
        host->showTournamentResults(m_totals, m_roundScores, nextPlayerNumber());
        return;
    }
    host->nextLevel();
}

void TournamentRules::gameOver(GameServices*, Game* game, GameHost* host, HighScoreList*,
                               bool won) {
    if (m_finished) {
        return;
    }
    // A won turn is recorded by levelDone. Recording it again would turn its round score into 0,
    // as the total already equals the score.
    if (!won) {
        recordTurn(game);
        if (hasNextLevel()) {
            host->showTournamentResults(m_totals, m_roundScores, nextPlayerNumber());
            return;
        }
    }
    showFinal(host);
}

void TournamentRules::gameAbandoned(GameServices*, Game* game, GameHost* host, HighScoreList*) {
    if (m_finished) {
        return;
    }
    // A shot still in flight must not win or lose behind the final table.
    game->abandon();
    // The interrupted turn is not recorded, so its round score stays at -1 and the total leaves it
    // out.
    showFinal(host);
}
