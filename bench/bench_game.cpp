// How fast the model resolves shots and how the board's searches grow with
// the board. Only model work is timed: one clock step carries each flight.
// Also the cost of reading the largest puzzle set and its CRC.

#include "core/AtomicFile.h"
#include "core/MersenneTwister.h"
#include "game/Board.h"
#include "game/Difficulty.h"
#include "game/Game.h"
#include "game/JourneyRules.h"
#include "game/LevelChange.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "game/PuzzleSetSource.h"
#include "game/SingleGameRules.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/MemoryAssetIO.h"
#include "tests/support/RecordingGameHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

GameParams hardParams(int32_t startingRows) {
    GameParams params;
    params.difficulty = Difficulties::kCustom;
    params.customRows = 14;
    params.customColumns = 14;
    params.customStartingRows = startingRows;
    params.customSkulls = 6;
    params.customDangerSteps = 7;
    return params;
}

// Plays auto-aimed shots, starting a new game whenever one ends, and times
// the update pass in which each shot lands.
void shots(benchmark::State& state, int32_t startingRows) {
    FakeGameServices services;
    RecordingGameHost host;
    const RefPtr<Rules> rules = RefPtr<Rules>::adopt(new SingleGameRules(hardParams(startingRows)));
    MersenneTwister aimer(7);
    uint32_t seed = 1;
    std::unique_ptr<Game> game;
    double totalLanding = 0.0;
    double worstLanding = 0.0;
    int64_t landings = 0;
    for (auto _ : state) {
        if (!game || game->isEnded()) {
            game.reset();
            game.reset(new Game(&services, &host, rules.get(), seed++, 0));
            game->start();
        }
        game->aim(Game::kAimMin + aimer.nextFloat() * (Game::kAimMax - Game::kAimMin) -
                  game->getAim());
        game->fire();
        services.step(0);
        services.step(2000);
        const auto before = std::chrono::steady_clock::now();
        services.step(2000); // the landing pass
        const double landing =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                .count();
        totalLanding += landing;
        worstLanding = std::max(worstLanding, landing);
        ++landings;
        // Magic pieces and animations settle; finalizers resolve.
        services.step(2000);
        services.step(2000);
    }
    state.counters["shots/s"] =
        benchmark::Counter(static_cast<double>(landings), benchmark::Counter::kIsRate);
    state.counters["landing_mean_ms"] =
        landings > 0 ? totalLanding / static_cast<double>(landings) : 0.0;
    state.counters["landing_worst_ms"] = worstLanding;
}

void BM_ShotsHardAsDealt(benchmark::State& state) {
    shots(state, 8);
}
BENCHMARK(BM_ShotsHardAsDealt)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_ShotsHardNearlyFull(benchmark::State& state) {
    shots(state, 13);
}
BENCHMARK(BM_ShotsHardNearlyFull)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A full board: random colours, or one colour (one big group).
void fill(Board& board, bool oneColour, uint32_t seed) {
    MersenneTwister rng(seed);
    board.beginUpdate();
    for (int32_t r = 0; r < board.getRows(); ++r) {
        for (int32_t c = 0; c < board.getColumns(); ++c) {
            board.addPiece(r, c,
                           BloopDesc(oneColour ? 1 : static_cast<uint8_t>(1 + rng.nextInt(7)), 0));
        }
    }
    board.endUpdate();
}

void BM_RemoveGroup(benchmark::State& state) {
    const int32_t rows = static_cast<int32_t>(state.range(0));
    const int32_t cols = static_cast<int32_t>(state.range(1));
    const bool blob = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Board board(nullptr, rows, cols);
        fill(board, blob, 3);
        BloopGroup* group = board.cellAt(0, 0)->group;
        state.ResumeTiming();
        board.removeGroup(group);
        benchmark::DoNotOptimize(board.getPieceCount());
    }
}

void BM_RemovePieceInGroup(benchmark::State& state) {
    const int32_t rows = static_cast<int32_t>(state.range(0));
    const int32_t cols = static_cast<int32_t>(state.range(1));
    const bool blob = state.range(2) != 0;
    Board board(nullptr, rows, cols);
    fill(board, blob, 3);
    const int32_t r = rows / 2;
    const int32_t c = cols / 2;
    const BloopDesc desc = board.cellAt(r, c)->desc;
    for (auto _ : state) {
        board.removePiece(r, c);
        board.addPiece(r, c, desc);
    }
}

void BM_ConnectedGroups(benchmark::State& state) {
    const int32_t rows = static_cast<int32_t>(state.range(0));
    const int32_t cols = static_cast<int32_t>(state.range(1));
    const bool blob = state.range(2) != 0;
    Board board(nullptr, rows, cols);
    fill(board, blob, 3);
    BloopGroup* group = board.cellAt(0, 0)->group;
    for (auto _ : state) {
        Board::GroupList list;
        board.clearVisited();
        board.connectedGroups(list, group);
        benchmark::DoNotOptimize(list.size());
    }
}

void BM_DetachFloating(benchmark::State& state) {
    const int32_t rows = static_cast<int32_t>(state.range(0));
    const int32_t cols = static_cast<int32_t>(state.range(1));
    const bool blob = state.range(2) != 0;
    Board board(nullptr, rows, cols);
    fill(board, blob, 3);
    Board::GroupList all(board.getGroups().begin(), board.getGroups().end());
    for (auto _ : state) {
        Board::GroupList list = all;
        board.detachFloating(list);
        benchmark::DoNotOptimize(list.size());
    }
}

void BM_TraceAngle(benchmark::State& state) {
    const int32_t rows = static_cast<int32_t>(state.range(0));
    const int32_t cols = static_cast<int32_t>(state.range(1));
    FakeGameServices services;
    RecordingGameHost host;
    GameParams params;
    params.difficulty = Difficulties::kCustom;
    params.customRows = rows;
    params.customColumns = cols;
    params.customStartingRows = rows - 2;
    params.customSkulls = 0;
    params.customDangerSteps = 8;
    const RefPtr<Rules> rules = RefPtr<Rules>::adopt(new SingleGameRules(params));
    Game game(&services, &host, rules.get(), 5, 0);
    float angle = Game::kAimMin;
    for (auto _ : state) {
        const RefPtr<VecPath> path =
            game.traceAngle(game.getCannonPosition(), angle, FLT_MAX, nullptr);
        benchmark::DoNotOptimize(path->getLength());
        angle += 0.01f;
        if (angle > Game::kAimMax) {
            angle = Game::kAimMin;
        }
    }
}

void boardSizes(benchmark::internal::Benchmark* bench) {
    for (const auto& size : {std::pair<int, int>{14, 14}, {30, 17}, {64, 64}}) {
        for (const int blob : {0, 1}) {
            bench->Args({size.first, size.second, blob});
        }
    }
}

BENCHMARK(BM_RemoveGroup)->Apply(boardSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemovePieceInGroup)->Apply(boardSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectedGroups)->Apply(boardSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetachFloating)->Apply(boardSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceAngle)
    ->Args({14, 14})
    ->Args({30, 17})
    ->Args({64, 64})
    ->Unit(benchmark::kMicrosecond);

// The largest set the reader takes at the editor's largest board: what the
// game screen and the menu read and fold into a CRC before a Puzzle game.
std::vector<uint8_t> largestPuzzleSet() {
    MersenneTwister rng(11);
    std::vector<Puzzle> puzzles;
    for (int i = 0; i < 1000; ++i) {
        std::vector<uint8_t> cells(20 * 20);
        for (uint8_t& cell : cells) {
            cell = static_cast<uint8_t>(rng.nextInt(9));
        }
        const std::string name = "Puzzle number " + std::to_string(i + 1);
        puzzles.emplace_back(String(name.c_str()), 20, 20, cells, 12, 500);
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

// Arg 0: a player's file on disk; 1: a package member (here a stream in
// memory). Goal: under 5 ms.
void BM_PuzzleSetReadAndCrc(benchmark::State& state) {
    const bool packaged = state.range(0) != 0;
    const std::vector<uint8_t> bytes = largestPuzzleSet();
    char path[] = "/tmp/bloop-bench-XXXXXX.bpz";
    const int fd = mkstemps(path, 4);
    if (fd < 0 || !writeFileAtomically(String(path), bytes)) {
        state.SkipWithError("cannot write the set");
        return;
    }
    close(fd);
    const PackageStreamOpener package = [&bytes](const String&) -> AssetIO* {
        return new MemoryAssetIO(bytes);
    };
    int32_t count = 0;
    for (auto _ : state) {
        PuzzleSetBytes file = openPuzzleSet(String(path), packaged, package);
        const std::unique_ptr<PuzzleArray> puzzles = readPuzzleSet(file.bytes);
        count = puzzles ? puzzles->getCount() : -1;
        benchmark::DoNotOptimize(file.crc);
    }
    unlink(path);
    if (count != 1000) {
        state.SkipWithError("the set did not read");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PuzzleSetReadAndCrc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A Journey moving on from one level to the next, headless, as the game
// screen and the runner move on: the rules' next level, a new game from the
// old one through the shared function, the old one deleted. From the 18th
// level on, where this runs, every change builds the table's largest board
// with the most skulls. Goal: under 1 ms.
void BM_JourneyLevelChange(benchmark::State& state) {
    FakeGameServices services;
    services.setMagicChance(0);
    RecordingGameHost host(GameTypeKey(0, 3, 2));
    GameParams params;
    params.mode = 3;
    params.seed = 12345;
    const RefPtr<Rules> rules = RefPtr<Rules>::adopt(new JourneyRules(params, &host));
    for (int32_t level = 0; level < JourneyRules::kLevelCount; ++level) {
        rules->nextLevel();
    }
    std::unique_ptr<Game> game(new Game(&services, &host, rules.get(), params.seed, 0));
    uint32_t seed = 1;
    for (auto _ : state) {
        rules->nextLevel();
        std::unique_ptr<Game> next = nextLevelGame(*game, &services, &host, rules.get(), ++seed);
        game.swap(next);
        next.reset();
        benchmark::DoNotOptimize(game->getBoard()->getPieceCount());
    }
}
BENCHMARK(BM_JourneyLevelChange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
