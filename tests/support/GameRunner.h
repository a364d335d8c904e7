#pragma once
// Plays a Single Game headless on the fake game services with a virtual clock:
// the setup, the script commands of the replay files ("aim DX", "fire",
// "wait MS"), auto play, the text dump of the game after each shot, and the
// checks that must hold after every shot. Shared by the tests, the bloopsim
// tool and the benchmarks.

#include "core/MersenneTwister.h"
#include "core/RefPtr.h"
#include "game/GameParams.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/RecordingGameHost.h"

#include <cstdint>
#include <memory>
#include <string>

class Game;
class Rules;

struct GameRunSetup {
    GameParams params;
    // Preference 9, hundredths of a per cent.
    int32_t magicChance = 100;
    // Preference 14.
    int32_t originalSounds = 0;
    uint32_t stepMs = 16;
    uint32_t cosmeticSeed = 1;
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
    Game* game() { return m_game.get(); }
    RecordingGameHost& host() { return m_host; }
    int32_t getShotCount() const { return m_shots; }
    // How many shots fired each kind, by kind.
    int32_t firedOfKind(uint8_t kind) const { return kind < 13 ? m_fired[kind] : 0; }

    // The aim moves by dx mouse units (dx x pi / 700 radians).
    void aim(float dx);
    // Turns the aim to a random angle between the limits.
    void aimAt(float angle);
    // Steps until the cannon is ready, arms, fires and steps until the shot
    // is resolved and the cannon ready again, or the game has ended. False
    // (with a reason) when either wait runs out of patience.
    bool fire(std::string* error);
    void wait(uint32_t ms);
    bool isOver() const;

    // The dump of the game now: header, generator, counters, the sounds
    // played since the last dump, and the board.
    std::string dump();
    // Board invariants and the piece queue; empty when all hold.
    std::string checkAfterShot();
    // The line that ends a run: "WIN score N", "LOSS score N" or "END".
    std::string endLine() const;

    // Runs a replay script, appending a dump after every fire. False with a
    // reason on a bad command, a stuck shot or a failed check.
    bool runScript(const std::string& script, std::string& out, std::string* error);
    // Up to shots auto-aimed shots (aims from a generator of aimSeed), with a
    // dump after each when out is given.
    bool runAuto(int shots, uint32_t aimSeed, std::string* out, std::string* error);

private:
    bool stepUntil(bool (*done)(const Game*), uint32_t patience);

    GameRunSetup m_setup;
    std::unique_ptr<FakeGameServices> m_services;
    RecordingGameHost m_host;
    RefPtr<Rules> m_rules;
    std::unique_ptr<Game> m_game;
    int32_t m_shots = 0;
    int32_t m_fired[13] = {};
};

// A deal: the dump of a fresh game of that setup.
std::string dumpDeal(const GameRunSetup& setup);
