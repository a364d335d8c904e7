#pragma once
// A greedy player for scripted games. It plays a game on the headless runner
// (any mode it plays, through its levels) with the window's parameters and
// 16 ms steps and, before each shot,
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
// pieces are off, as in the window harness. Where the clock decides (the
// danger timer, the seeds of later levels) a window's plan holds only while
// its clock runs as the runner's.

#include "game/GameParams.h"

#include "game/Game.h"
#include "tests/support/BoardFixture.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Application;
class FakeGameServices;
class GameRunner;
class StubApplication;
struct GameRunSetup;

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
    // The level it was fired in, 1 for the first.
    int32_t level = 1;
};

class AimPlanner {
public:
    // The largest single motion; the window's warp point lies far enough from
    // every edge for it.
    static constexpr int32_t kMaxMove = 200;

    explicit AimPlanner(const GameParams& params, uint32_t cosmeticSeed = 1);
    // Any mode the runner plays (its magic chance and step are the
    // window's: 0 and 16 ms); a plan goes on through the levels.
    explicit AimPlanner(const GameRunSetup& setup);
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
    GameRunner& runner() const { return *m_main; }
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
    std::unique_ptr<FakeGameServices> m_scratch;
    // What the moves' control asks for its redraws.
    std::unique_ptr<StubApplication> m_app;
    // Every motion so far, so that a scratch game reaches the same aim by the
    // same float sums.
    std::vector<int32_t> m_history;
    // The main line's game the history belongs to.
    Game* m_historyGame = nullptr;
    std::vector<PlannedShot> m_shots;
    int64_t m_trials = 0;
};

// Turns the game's cannon by the moves through the screen's input handler,
// one motion each, as the window's events reach it.
void applyPlannedMoves(Application* app, Game* game, const std::vector<int32_t>& moves);

// Plays one planned shot in a window (anything with the window harness's
// pushMouseMove, step, click, runUntil and game): waits for a ready cannon,
// pushes the moves, checks the aim to the bit, calls aimed (when given),
// clicks, waits for the shot to settle and compares the model with the plan.
// Empty when all matched, else what differed.
template <class Window>
std::string playPlannedShot(Window& window, const PlannedShot& shot,
                            const std::function<void()>& aimed = nullptr) {
    const auto ready = [&window] {
        const Game* game = window.game();
        return game != nullptr && game->isCannonReady() && !game->isPaused();
    };
    if (!window.runUntil(ready, 10000)) {
        return "the cannon was not ready within 10 s";
    }
    for (const int32_t dx : shot.moves) {
        window.pushMouseMove(dx);
    }
    window.step();
    Game* game = window.game();
    const float aim = game->getAim();
    if (std::memcmp(&aim, &shot.aim, sizeof aim) != 0) {
        return "aim " + std::to_string(aim) + " where the plan has " + std::to_string(shot.aim);
    }
    if (aimed) {
        aimed();
    }
    window.click();
    window.step();
    const auto settled = [&window] {
        const Game* g = window.game();
        return g == nullptr || g->isEnded() || (g->isShotResolved() && g->isCannonReady());
    };
    if (!window.runUntil(settled, 10000)) {
        return "the shot did not settle within 10 s";
    }
    game = window.game();
    if (game == nullptr) {
        return "the game went before its shot was compared";
    }
    std::string differs;
    if (game->getShotCount() != shot.shots) {
        differs += " shots " + std::to_string(game->getShotCount());
    }
    if (game->getScore() != shot.score) {
        differs += " score " + std::to_string(game->getScore());
    }
    if (game->getStats().dropCount != shot.dropCount) {
        differs += " drops " + std::to_string(game->getStats().dropCount);
    }
    const std::string board = drawBoard(*game->getBoard());
    if (board != shot.board) {
        differs += " board\n" + board + "where the plan has\n" + shot.board;
    }
    return differs.empty() ? differs : "shot " + std::to_string(shot.shots) + ":" + differs;
}
