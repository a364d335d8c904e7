#pragma once
// A greedy player for scripted games. It plays a Single Game on the headless
// model with the window's parameters and 16 ms steps and, before each shot,
// tries every integer mouse move from the aim the last shot left: each
// candidate is fired on a scratch copy of the position, and the one that
// takes the most pieces off the board wins (a loss never does). The chosen
// moves go through the game screen's own input handler, so a window that
// pushes the same motion events and a click reaches the same aim, bit for
// bit, and the same boards.
//
// A plan carries no times. What the window adds does not change a shot: the
// fade-in only delays the first ready cannon, the passes in which the stepped
// clock stands still while a screen loads shift every tick alike, and the
// cosmetic generator (faces, drift, puffs) decides nothing in play. Magic
// pieces are off, as in the window harness.

#include "game/GameParams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Application;
class Game;
class GameRunner;
class TestApplication;

// One planned shot and the model right after it settled.
struct PlannedShot {
    // Horizontal mouse motions, one event each, pushed before the press.
    std::vector<int32_t> moves;
    // The aim once the moves are in.
    float aim = 0.0f;
    // Pieces the shot took off the board (its own piece included when it
    // completed a group), and the groups that fell.
    int32_t removed = 0;
    int32_t droppedGroups = 0;
    int32_t score = 0;
    int32_t shots = 0;
    int32_t dropCount = 0;
    bool won = false;
    bool lost = false;
    // The board as text (BoardFixture's drawBoard).
    std::string board;
};

class AimPlanner {
public:
    // The largest single motion; the window's warp point lies far enough from
    // every edge for it.
    static constexpr int32_t kMaxMove = 200;

    explicit AimPlanner(const GameParams& params, uint32_t cosmeticSeed = 1);
    ~AimPlanner();
    AimPlanner(const AimPlanner&) = delete;
    AimPlanner& operator=(const AimPlanner&) = delete;

    // Chooses, plays and returns the next shot. False with a reason once the
    // game has ended or a shot does not settle.
    bool planShot(PlannedShot* shot, std::string* error);
    // Shots until accept says a shot is the last one wanted, the game ends or
    // maxShots are planned. False with a reason when a shot does not settle
    // or maxShots go by without an accepted shot (when accept is given).
    bool planUntil(int maxShots, const std::function<bool(const PlannedShot&)>& accept,
                   std::string* error);

    const std::vector<PlannedShot>& getShots() const { return m_shots; }
    // The model of the main line, after the last planned shot.
    Game* game() const;
    // Scratch positions fired so far, for the record of what planning costs.
    int64_t getTrials() const { return m_trials; }

    // dx as motions of at most kMaxMove each, the same sign; none for 0.
    static std::vector<int32_t> splitMove(int32_t dx);

private:
    struct Trial;
    bool tryMove(int32_t dx, Trial* trial, std::string* error);

    GameParams m_params;
    uint32_t m_cosmeticSeed;
    std::unique_ptr<GameRunner> m_main;
    // Where the candidates are fired, one throwaway game each.
    std::unique_ptr<TestApplication> m_scratch;
    // Every motion so far, so that a scratch game reaches the same aim by the
    // same float sums.
    std::vector<int32_t> m_history;
    std::vector<PlannedShot> m_shots;
    int64_t m_trials = 0;
};

// Turns the game's cannon by the moves through the screen's input handler,
// one motion each, as the window's events reach it.
void applyPlannedMoves(Application* app, Game* game, const std::vector<int32_t>& moves);
