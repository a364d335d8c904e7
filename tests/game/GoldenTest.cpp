// Replays of whole games compared with stored dumps. The dumps catch any
// change in what a game number plays: board, score, danger, counters,
// sounds and the number of gameplay draws. They must not depend on the
// frame step or on the cosmetic generator.

#include "game/Game.h"
#include "tests/support/GameRunner.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

const char* const kPinned =
    "The golden dumps are pinned to Debian 12 on amd64 (glibc cosf/sinf); on that platform a "
    "difference is a change in what the game plays. Regenerate with UPDATE_GOLDEN=1 only after "
    "reading the first blocks of the diff.";

std::string sourceDir() {
    const char* dir = std::getenv("BLOOP_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with the golden file, or rewrites it under UPDATE_GOLDEN=1.
void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = sourceDir() + "/tests/game/golden/" + name + ".txt";
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path) << actual;
        return;
    }
    const std::string expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << "missing " << path;
    if (expected == actual) {
        return;
    }
    // Point at the first differing line rather than print two whole games.
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB;
    int line = 0;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        ++line;
        if (!moreA && !moreB) {
            break;
        }
        if (!moreA || !moreB || lineA != lineB) {
            FAIL() << name << " differs from " << path << " at line " << line
                   << ":\n  golden: " << (moreA ? lineA : "<end>")
                   << "\n  now:    " << (moreB ? lineB : "<end>") << "\n"
                   << kPinned;
        }
    }
}

struct Replay {
    const char* name;
    int32_t difficulty;
    uint32_t seed;
    int32_t magic;
    bool custom;
};

GameRunSetup setupOf(const Replay& replay) {
    GameRunSetup setup;
    setup.params.difficulty = replay.difficulty;
    setup.params.seed = replay.seed;
    setup.magicChance = replay.magic;
    if (replay.custom) {
        setup.params.customRows = 30;
        setup.params.customColumns = 3;
        setup.params.customStartingRows = 4;
        setup.params.customSkulls = 0;
        setup.params.customDangerSteps = 25;
    }
    return setup;
}

std::string play(GameRunSetup setup, const std::string& script, uint32_t step,
                 uint32_t cosmeticSeed) {
    setup.stepMs = step;
    setup.cosmeticSeed = cosmeticSeed;
    GameRunner runner(setup);
    std::string out;
    std::string error;
    EXPECT_TRUE(runner.runScript(script, out, &error)) << error;
    out += runner.endLine() + "\n";
    return out;
}

const Replay kReplays[] = {
    {"g1", 2, 12345, 0, false},
    {"g2", 3, 1, 100, false},
    {"g3", 4, 2147483647u, 10000, false},
    {"g4", 5, 7, 0, true},
};

class GoldenReplay : public ::testing::TestWithParam<Replay> {};

} // namespace

TEST_P(GoldenReplay, MatchesAtEveryStepAndCosmeticSeed) {
    const Replay& replay = GetParam();
    const std::string script =
        readFile(sourceDir() + "/tests/game/golden/" + replay.name + ".script");
    ASSERT_FALSE(script.empty());
    const GameRunSetup setup = setupOf(replay);
    const std::string reference = play(setup, script, 16, 1);
    expectGolden(replay.name, reference);
    EXPECT_EQ(play(setup, script, 16, 1), reference) << "a second run in the same process";
    EXPECT_EQ(play(setup, script, 16, 2), reference) << "cosmetic seed 2";
    EXPECT_EQ(play(setup, script, 1, 1), reference) << "1 ms steps";
    EXPECT_EQ(play(setup, script, 33, 2), reference) << "33 ms steps";
}

INSTANTIATE_TEST_SUITE_P(Replays, GoldenReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             return std::string(info.param.name);
                         });

TEST(GoldenReplay, OriginalSoundSetPlaysTheSameEventsFromItsOwnSlots) {
    // The usual slot of every cue and the slot of the original set.
    const std::map<int, int> original = {
        {134, 134}, {135, 154}, {136, 155}, {137, 156}, {138, 157}, {139, 158}, {140, 160},
        {144, 144}, {145, 145}, {146, 159}, {147, 161}, {148, 162}, {151, 165},
    };
    for (const Replay& replay : {kReplays[0], kReplays[2]}) {
        const std::string script =
            readFile(sourceDir() + "/tests/game/golden/" + replay.name + ".script");
        std::vector<RecordingSoundPlayer::Played> played[2];
        for (const int32_t set : {0, 1}) {
            GameRunSetup setup = setupOf(replay);
            setup.originalSounds = set;
            setup.stepMs = 33;
            GameRunner runner(setup);
            std::string error;
            // Fire by hand so that the sounds are not cleared by dumps.
            std::istringstream lines(script);
            std::string line;
            while (std::getline(lines, line)) {
                std::istringstream words(line);
                std::string command;
                float value = 0;
                if (!(words >> command) || command[0] == '#') {
                    continue;
                }
                if (command == "aim" && words >> value) {
                    runner.aim(value);
                } else if (command == "fire") {
                    ASSERT_TRUE(runner.fire(&error)) << error;
                }
            }
            played[set] = runner.services().getRecordingSoundPlayer()->getPlayed();
        }
        ASSERT_EQ(played[0].size(), played[1].size()) << replay.name;
        ASSERT_FALSE(played[0].empty());
        for (size_t i = 0; i < played[0].size(); ++i) {
            const auto usual = original.find(played[0][i].slot);
            ASSERT_NE(usual, original.end()) << "slot " << played[0][i].slot << " is no game cue";
            EXPECT_EQ(played[1][i].slot, usual->second) << replay.name << " sound " << i;
            EXPECT_EQ(played[1][i].pan, played[0][i].pan) << replay.name << " sound " << i;
        }
    }
}

TEST(GoldenReplay, EvilReplayFiresEveryMagicKind) {
    const Replay& replay = kReplays[2];
    const std::string script =
        readFile(sourceDir() + "/tests/game/golden/" + replay.name + ".script");
    GameRunSetup setup = setupOf(replay);
    GameRunner runner(setup);
    std::string out, error;
    ASSERT_TRUE(runner.runScript(script, out, &error)) << error;
    EXPECT_GT(runner.firedOfKind(BloopDesc::kRowbuilder), 0);
    EXPECT_GT(runner.firedOfKind(BloopDesc::kStone), 0);
    EXPECT_GT(runner.firedOfKind(BloopDesc::kWildcard), 0);
}

TEST(GoldenReplay, LimitShotsOnANarrowBoardBounceAboutAHundredTimes) {
    const Replay& replay = kReplays[3];
    const std::string script =
        readFile(sourceDir() + "/tests/game/golden/" + replay.name + ".script");
    GameRunner runner(setupOf(replay));
    std::string out, error;
    ASSERT_TRUE(runner.runScript(script, out, &error)) << error;
    ASSERT_GT(runner.getShotCount(), 0);
    const int32_t perShot = runner.game()->getStats().bounceCount / runner.getShotCount();
    EXPECT_GT(perShot, 60);
    EXPECT_LT(perShot, 140);
}

TEST(GoldenDeals, FirstBoards) {
    const uint32_t seeds[] = {0, 1, 12345, 2147483647u, 2180022};
    std::string out;
    for (const uint32_t seed : seeds) {
        for (int32_t difficulty = 0; difficulty <= 4; ++difficulty) {
            GameRunSetup setup;
            setup.params.difficulty = difficulty;
            setup.params.seed = seed;
            out += "deal difficulty " + std::to_string(difficulty) + " seed " +
                   std::to_string(seed) + "\n" + dumpDeal(setup);
        }
    }
    expectGolden("deals", out);
}
