#pragma once
// Plays a game headless on the fake game services with a virtual clock: the
// setup (the record's mode picks the rules, through the program's own
// factory), the script commands of the replay files ("aim DX", "fire",
// "wait MS", "pause", "resume", "dump"), auto play, the text dump of the
// game after each shot, and the checks that must hold after every shot.
// Shared by the tests, the bloopsim tool and the benchmarks.
//
// Its host plays the level flow as the game screen does, on the virtual
// clock and without pictures: the end of the bonus tally goes to the rules,
// the next level is built by the model's shared function (seeded with the
// clock) and started at once, the journey map is answered as a key release
// would answer it, and the end of a game goes to the rules with no
// high-score list. The runner keeps a progress store of its own.

#include "core/MersenneTwister.h"
#include "core/RefPtr.h"
#include "game/GameParams.h"
#include "game/PuzzleSetSource.h"
#include "records/ProgressStore.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/RecordingGameHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Game;
class GameRunner;
class Rules;

struct GameRunSetup {
    GameParams params;
    // Preference 9, hundredths of a per cent.
    int32_t magicChance = 100;
    // Preference 14.
    int32_t originalSounds = 0;
    uint32_t stepMs = 16;
    uint32_t cosmeticSeed = 1;
    // The set a Puzzle game plays.
    PuzzleSetChoice puzzleSet;
    // A saved place to continue from: put into the runner's progress (under
    // the chosen set's CRC in Puzzle mode, else extra 0), and the record's
    // continue flag set.
    struct ContinueRecord {
        bool present = false;
        int32_t level = 0;
        int32_t score = 0;
    } continueRecord;
};

// The runner's host: counts every call as the recording host does, and plays
// the level flow through its runner.
class LevelFlowHost : public RecordingGameHost {
public:
    LevelFlowHost(GameRunner* runner, const GameTypeKey& key)
        : RecordingGameHost(key), m_runner(runner) {}

    ProgressStore* getProgressStore() override;
    void levelWon() override;
    void levelDone() override;
    void nextLevel() override;
    void gameOver() override;
    // Recorded (mapLegs), then closed at once.
    void showJourneyMap(int32_t legs, int32_t mapImage, int32_t linesImage,
                        int32_t glowImage) override;

private:
    GameRunner* m_runner;
};

class GameRunner {
public:
    // A fire or a wait for the cannon gives up after this much virtual time.
    static constexpr uint32_t kPatienceMs = 10000;

    explicit GameRunner(const GameRunSetup& setup);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    FakeGameServices& services() { return *m_services; }
    // The current level's game; another one after every level change.
    Game* game() { return m_game.get(); }
    Rules* rules() { return m_rules.get(); }
    LevelFlowHost& host() { return m_host; }
    ProgressStore& progress() { return m_progress; }
    // The record as the game plays it (Puzzle mode may have cleared its
    // continue flag).
    const GameParams& params() const { return m_params; }
    int32_t getShotCount() const { return m_shots; }
    // How many shots fired each kind, by kind.
    int32_t firedOfKind(uint8_t kind) const { return kind < 13 ? m_fired[kind] : 0; }
    // Levels started so far, the first included.
    int32_t getLevelsStarted() const { return m_levelsStarted; }

    // The aim moves by dx mouse units (dx x pi / 700 radians).
    void aim(float dx);
    // Turns the aim to a random angle between the limits.
    void aimAt(float angle);
    // Steps until the cannon is ready (through a level change when the
    // level was cleared and another follows), arms, fires and steps until
    // the shot is resolved and the cannon ready again, or the level has
    // ended. False (with a reason) when either wait runs out of patience.
    bool fire(std::string* error);
    void wait(uint32_t ms);
    // When the level was cleared and another follows, steps until that one
    // has begun. False (with a reason) when it does not within the patience.
    bool awaitLevel(std::string* error);
    // The game is over: lost, or won with no level to follow.
    bool isOver() const;

    // The dump of the game now: header, generator, counters, the sounds
    // played since the last dump (a firework's bang, cosmetic, as "bang"),
    // and the board.
    std::string dump();
    // Board invariants and the piece queue; empty when all hold.
    std::string checkAfterShot();
    // The line that ends a run: "WIN score N", "LOSS score N" or "END".
    std::string endLine() const;
    // In Armageddon, Puzzle and Journey only: a line for each level started
    // since the last call ("level INDEX title "T" seed S background B music
    // M"); empty otherwise.
    std::string takeLevelLines();
    // In those modes: "progress A B C" of the game's saved place, or
    // "progress none"; empty otherwise.
    std::string progressLine() const;

    // Runs a replay script, appending a dump after every fire (and for
    // "dump"), the level lines as levels start and, at the end, the progress
    // line. False with a reason on a bad command, a stuck shot or a failed
    // check.
    bool runScript(const std::string& script, std::string& out, std::string* error);
    // Up to shots auto-aimed shots (aims from a generator of aimSeed), with a
    // dump after each (and the level and progress lines as runScript gives
    // them) when out is given.
    bool runAuto(int shots, uint32_t aimSeed, std::string* out, std::string* error);

    // The level flow, as the host forwards it.
    void levelWon();
    void levelDone();
    void nextLevel();
    void gameOver();

private:
    bool stepUntil(const std::function<bool()>& done, uint32_t patience);
    void levelStarted(uint32_t seed);
    bool keepsLevelLines() const;

    GameRunSetup m_setup;
    GameParams m_params;
    std::unique_ptr<FakeGameServices> m_services;
    ProgressStore m_progress;
    LevelFlowHost m_host;
    RefPtr<Rules> m_rules;
    std::unique_ptr<Game> m_game;
    int32_t m_shots = 0;
    int32_t m_fired[13] = {};
    int32_t m_levelsStarted = 0;
    std::string m_levelLines;
};

// A deal: the dump of a fresh game of that setup, after its level line in
// the modes that write one.
std::string dumpDeal(const GameRunSetup& setup);
