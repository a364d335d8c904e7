// Replays of whole games compared with stored dumps. The dumps catch any
// change in what a game number plays: board, score, danger, counters,
// sounds and the number of gameplay draws, and in the other modes the
// levels with their titles, seeds, pictures and tracks and the saved place
// at the end. They must not depend on the cosmetic generator, nor on the
// frame step except where the clock decides (the danger timer, the seeds of
// later levels): those replays are pinned to 16 ms steps.

#include "game/Game.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "game/RulesFactory.h"
#include "tests/support/GameRunner.h"
#include "tests/support/GoldenSwitch.h"
#include "tests/support/MemoryAssetIO.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Appended to the failure text of expectGolden. The dumps hang on the exact results of cosf and
// sinf, which another C library may round differently.
const char* const kPinned =
    "The golden dumps are pinned to Debian 12 on amd64 (glibc cosf/sinf); on that platform a "
    "difference is a change in what the game plays. Regenerate with BLOOP_UPDATE_GOLDEN=1 only "
    "after "
    "reading the first blocks of the diff.";

// Falls back to the working directory, so without the variable the tests have to be started from
// the source root.
std::string sourceDir() {
    const char* dir = std::getenv("BLOOP_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// A file that cannot be opened gives an empty string and no error. The callers rely on this and
// treat an empty script or golden file as a failure.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with the golden file, or rewrites it under BLOOP_UPDATE_GOLDEN=1.
void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = sourceDir() + "/tests/game/golden/" + name + ".txt";
    // In this mode nothing is compared, so the test passes on this point whatever the run
    // produced.
    if (updateGoldenAsked()) {
        std::ofstream(path) << actual;
        return;
    }
    const std::string expected = readFile(path);
    // A fatal check in a helper leaves only the helper. The calling test goes on with its other
    // comparisons, and the same holds for FAIL below.
    ASSERT_FALSE(expected.empty()) << "missing " << path;
    if (expected == actual) {
        return;
    }
    // Point at the first differing line rather than print two whole games.
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB;
    int line = 0;
    while (true) {
        // One line is taken from each text in every round, before anything is decided, so the two
        // stay in step and the line number is valid for both.
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        ++line;
        if (!moreA && !moreB) {
            break;
        }
        // A text that ends first counts as a difference too, and its side is shown as "<end>"
        // because the string then holds no line of its own.
        if (!moreA || !moreB || lineA != lineB) {
            FAIL() << name << " differs from " << path << " at line " << line
                   << ":\n  golden: " << (moreA ? lineA : "<end>")
                   << "\n  now:    " << (moreB ? lineB : "<end>") << "\n"
                   << kPinned;
        }
    }
}

// One recorded game. The name picks the script and the golden file and also becomes the parameter
// name of the test, so it may hold only letters, digits and underscores.
struct Replay {
    const char* name;
    int32_t difficulty;
    uint32_t seed;
    int32_t magic;
    // Makes setupOf fill in the custom board values. It goes with difficulty 5, as in g4.
    bool custom;
};

GameRunSetup setupOf(const Replay& replay) {
    GameRunSetup setup;
    setup.params.difficulty = replay.difficulty;
    setup.params.seed = replay.seed;
    setup.magicChance = replay.magic;
    // A narrow and deep board, 3 columns by 30 rows, so that shots near the aiming limit bounce
    // many times before they land. The bounce test below depends on these sizes.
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
    // The setup is a copy, so the step and the cosmetic seed set here do not leak into the
    // caller's next run.
    setup.stepMs = step;
    setup.cosmeticSeed = cosmeticSeed;
    // Every call has a runner of its own. What two runs could still share is state outside it,
    // which the repeated runs in the tests are there to reveal.
    GameRunner runner(setup);
    std::string out;
    std::string error;
    // Not an ASSERT, because gtest allows those only in functions that return void. After a
    // failure the output so far is still returned, and the comparison fails as well.
    EXPECT_TRUE(runner.runScript(script, out, &error)) << error;
    out += runner.endLine() + "\n";
    return out;
}

std::string readScript(const char* name) {
    return readFile(sourceDir() + "/tests/game/golden/" + name + ".script");
}

// The dump blocks of a run's output, each from its "shot" line.
std::vector<std::string> blocks(const std::string& out) {
    // For "level 0\nshot 1\nab\nshot 2\ncd\n" the result is "shot 1\nab\n" and "shot 2\ncd\n".
    // Text before the first shot is dropped, and the last block runs to the end of the output,
    // including the end line that play adds.
    std::vector<std::string> found;
    size_t at = out.find("shot ");
    while (at != std::string::npos) {
        const size_t next = out.find("\nshot ", at);
        // The position found is that of the newline before the next "shot ", so the length takes
        // one more to keep that newline in this block. Blocks with equal content then compare
        // equal wherever they stand.
        found.push_back(out.substr(at, next == std::string::npos ? next : next + 1 - at));
        at = next == std::string::npos ? next : next + 1;
    }
    return found;
}

// The skulls on the board of a dump block.
int skullsIn(const std::string& block) {
    int skulls = 0;
    std::istringstream lines(block);
    std::string line;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only at the start, so each test asks
        // whether the line begins with that word. Every line not named here is taken for a board
        // row, so a new kind of dump line with a capital S in it has to be added to the list.
        if (line.rfind("shot ", 0) == 0 || line.rfind("rng ", 0) == 0 ||
            line.rfind("stats ", 0) == 0 || line.rfind("sounds ", 0) == 0 ||
            line.rfind("level ", 0) == 0 || line.rfind("progress ", 0) == 0) {
            continue;
        }
        for (const char c : line) {
            skulls += c == 'S' ? 1 : 0;
        }
    }
    return skulls;
}

// The fixture set of p1: every shot is the one colour on the board, so a
// straight shot clears puzzle 1 and puzzle 2, and the two colours of the
// one row of puzzle 3 make its first shot overflow.
std::vector<uint8_t> fixtureSet() {
    std::vector<Puzzle> puzzles;
    // Each cell list has as many entries as the two sizes multiplied: 5 * 4 = 20 here, 5 * 5 = 25
    // for the hook and 1 * 4 = 4 for the last. Cells left at 0 are empty.
    std::vector<uint8_t> line(20, 0);
    for (int c = 0; c < 4; ++c) {
        line[static_cast<size_t>(c)] = 1;
    }
    puzzles.push_back(Puzzle(String("Red Line"), 5, 4, line, 8, 10));
    std::vector<uint8_t> hook(25, 0);
    for (const int c : {0, 1, 2, 3, 4, 5, 9}) {
        hook[static_cast<size_t>(c)] = 2;
    }
    puzzles.push_back(Puzzle(String("Blue Hook"), 5, 5, hook, 8, 10));
    puzzles.push_back(Puzzle(String("Checkers"), 1, 4, {1, 2, 1, 2}, 8, 10));
    // Returned as the bytes of a set file, so the replay reads the puzzles through the same format
    // as a stored set.
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

// Common start for the replays outside the plain game. Magic pieces are off, and a caller that
// wants them sets magicChance afterwards, as the spider deals do.
GameRunSetup modeSetup(int32_t mode, int32_t difficulty, uint32_t seed) {
    GameRunSetup setup;
    setup.params.mode = mode;
    setup.params.difficulty = difficulty;
    setup.params.seed = seed;
    setup.magicChance = 0;
    return setup;
}

// The tests below pick entries by position: 0 and 2 for the sound sets, 2 for the magic kinds and
// 3 for the bounces. Add new replays at the end. The seed of g3 is the largest signed 32-bit
// number.
const Replay kReplays[] = {
    {"g1", 2, 12345, 0, false},
    {"g2", 3, 1, 100, false},
    {"g3", 4, 2147483647u, 10000, false},
    {"g4", 5, 7, 0, true},
};

// Fixture of the parameterized test only. The instances are registered under
// "Replays/GoldenReplay", so the plain tests that use the same suite name do not clash with it.
class GoldenReplay : public ::testing::TestWithParam<Replay> {};

} // namespace

TEST_P(GoldenReplay, MatchesAtEveryStepAndCosmeticSeed) {
    const Replay& replay = GetParam();
    const std::string script =
        readFile(sourceDir() + "/tests/game/golden/" + replay.name + ".script");
    ASSERT_FALSE(script.empty());
    const GameRunSetup setup = setupOf(replay);
    // The run at 16 ms with cosmetic seed 1 is both the text compared with the file and the
    // measure for the other four runs. A failure against the file alone means that play changed; a
    // failure below means that it depends on something it should not.
    const std::string reference = play(setup, script, 16, 1);
    expectGolden(replay.name, reference);
    // Identical input once more: a difference here can only come from state that outlived the
    // first runner or was never initialized.
    EXPECT_EQ(play(setup, script, 16, 1), reference) << "a second run in the same process";
    EXPECT_EQ(play(setup, script, 16, 2), reference) << "cosmetic seed 2";
    EXPECT_EQ(play(setup, script, 1, 1), reference) << "1 ms steps";
    // Changes the step and the cosmetic seed together, so the two checks above help to tell which
    // one is to blame when this fails.
    EXPECT_EQ(play(setup, script, 33, 2), reference) << "33 ms steps";
}

// Names each instance after its replay instead of a number, so a failing test points directly to
// its script and dump.
INSTANTIATE_TEST_SUITE_P(Replays, GoldenReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             return std::string(info.param.name);
                         });

// Plays the same script once with each set and pairs the sounds by position. Sound i of the second
// run has to be the mapped slot of sound i of the first, with the same pan: a usual 135 must come
// back as 154.
TEST(GoldenReplay, OriginalSoundSetPlaysTheSameEventsFromItsOwnSlots) {
    // The usual slot of every cue and the slot of the original set.
    const std::map<int, int> original = {
        {134, 134}, {135, 154}, {136, 155}, {137, 156}, {138, 157}, {139, 158}, {140, 160},
        {144, 144}, {145, 145}, {146, 159}, {147, 161}, {148, 162}, {151, 165},
    };
    // The first has no magic pieces, while the third fires stones and rowbuilders, so their cues
    // are covered as well.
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
                // Skips blank lines and lines that start with "#".
                if (!(words >> command) || command[0] == '#') {
                    continue;
                }
                // Only aiming and firing are carried out. Other commands, the dumps among them,
                // fall through both branches and are ignored.
                if (command == "aim" && words >> value) {
                    runner.aim(value);
                } else if (command == "fire") {
                    ASSERT_TRUE(runner.fire(&error)) << error;
                }
            }
            // Copied out here because the runner and its sound player are gone at the end of this
            // pass.
            played[set] = runner.services().getRecordingSoundPlayer()->getPlayed();
        }
        // Has to be fatal: the loop below uses the index of the first list on the second.
        ASSERT_EQ(played[0].size(), played[1].size()) << replay.name;
        ASSERT_FALSE(played[0].empty());
        for (size_t i = 0; i < played[0].size(); ++i) {
            const auto usual = original.find(played[0][i].slot);
            // A cue with a slot outside the table stops the test, so a new game sound needs an
            // entry in the map above.
            ASSERT_NE(usual, original.end()) << "slot " << played[0][i].slot << " is no game cue";
            EXPECT_EQ(played[1][i].slot, usual->second) << replay.name << " sound " << i;
            EXPECT_EQ(played[1][i].pan, played[0][i].pan) << replay.name << " sound " << i;
        }
    }
}

// Keeps g3 worth having: if the script or the odds changed so that one of these kinds was no
// longer fired, its dump would quietly stop covering that kind.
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
    // Guards the division in the next line against a run without shots.
    ASSERT_GT(runner.getShotCount(), 0);
    // An integer division, so the bounds below accept whole results from 61 to 139.
    const int32_t perShot = runner.game()->getStats().bounceCount / runner.getShotCount();
    EXPECT_GT(perShot, 60);
    EXPECT_LT(perShot, 140);
}

// Gathers 25 deals, five seeds at five difficulties, in one file. The heading before each deal
// tells which board a differing line belongs to.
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

TEST(ModeReplay, ArmageddonHardPausesThenLosesToItsRows) {
    const std::string script = readScript("a1");
    ASSERT_FALSE(script.empty());
    const GameRunSetup setup = modeSetup(GameModes::kArmageddon, 3, 4);
    const std::string reference = play(setup, script, 16, 1);
    expectGolden("a1", reference);
    EXPECT_EQ(play(setup, script, 16, 1), reference) << "a second run in the same process";
    EXPECT_EQ(play(setup, script, 16, 2), reference) << "cosmetic seed 2";

    const std::vector<std::string> dumps = blocks(reference);
    // The pause check reads the third and second blocks from the end, and the skull check needs
    // neighbours to compare before the last block.
    ASSERT_GE(dumps.size(), 4u);
    // dump, pause, a minute, resume, dump: the timer added nothing.
    EXPECT_EQ(dumps[dumps.size() - 3], dumps[dumps.size() - 2]);
    // A row pushed in a skull while the level ran.
    bool skullCame = false;
    // The last block is left out because it runs to the end of the output, where the capital
    // letters of the LOSS line would be counted as skulls.
    for (size_t i = 1; i + 1 < dumps.size(); ++i) {
        skullCame = skullCame || skullsIn(dumps[i]) > skullsIn(dumps[i - 1]);
    }
    EXPECT_TRUE(skullCame) << "no inserted row brought a skull";
    // The run has to end in a loss and leave no place to continue from.
    EXPECT_NE(reference.find("progress none\nLOSS score "), std::string::npos);
}

TEST(ModeReplay, PuzzleClearsTwoLosesTheThirdAndContinuesThere) {
    const std::string script = readScript("p1");
    ASSERT_FALSE(script.empty());
    const std::vector<uint8_t> set = fixtureSet();
    GameRunSetup setup = modeSetup(GameModes::kPuzzle, 2, 1);
    setup.puzzleSet.path = String("Puzzles/fixture.bpz");
    // The bytes are captured by value, so copies of the setup stay usable on their own. Each
    // opening gets a new reader, so the continued run starts at the beginning of the set again.
    setup.puzzleSet.openPackage = [set](const String&) -> AssetIO* {
        return new MemoryAssetIO(set);
    };
    // Joins two runs into one text: the script from the first puzzle, then the same script from
    // the place where the first run ended.
    const auto both = [&](uint32_t cosmeticSeed) {
        std::string out = play(setup, script, 16, cosmeticSeed);
        // The place the first run saved, continued by a second.
        const size_t at = out.find("progress ");
        int index = -1;
        int score = -1;
        // A line such as "progress 2 1500" gives index 2 and score 1500. With "progress none" no
        // number is read and the check fails.
        EXPECT_EQ(std::sscanf(out.c_str() + at, "progress %d %d", &index, &score), 2);
        GameRunSetup again = setup;
        again.continueRecord.present = true;
        again.continueRecord.level = index;
        again.continueRecord.score = score;
        // Written into the compared text, so the golden file also holds the place and the score
        // that were handed over.
        out += "continued at " + std::to_string(index) + " " + std::to_string(score) + "\n";
        return out + play(again, script, 16, cosmeticSeed);
    };
    const std::string reference = both(1);
    expectGolden("p1", reference);
    EXPECT_EQ(both(1), reference) << "a second run in the same process";
    EXPECT_EQ(both(2), reference) << "cosmetic seed 2";
    // Levels are counted from 0. Two cleared puzzles and a loss on the third save index 2, which
    // the title shows as 3 of 3. The space after the 2 keeps a number such as 20 from matching.
    EXPECT_NE(reference.find("continued at 2 "), std::string::npos);
    EXPECT_NE(reference.find("level 2 title \"3 of 3:Checkers\""), std::string::npos);
}

TEST(ModeReplay, AContinuedJourneyLevelAtEveryStep) {
    const std::string script = readScript("j1");
    ASSERT_FALSE(script.empty());
    GameRunSetup setup = modeSetup(GameModes::kJourney, 2, 12345);
    setup.continueRecord.present = true;
    // Counted from 0, so this is the tenth level, the first in the journey table that has skulls.
    setup.continueRecord.level = 9;
    setup.continueRecord.score = 20000;
    const std::string reference = play(setup, script, 16, 1);
    expectGolden("j1", reference);
    EXPECT_EQ(play(setup, script, 16, 1), reference) << "a second run in the same process";
    EXPECT_EQ(play(setup, script, 16, 2), reference) << "cosmetic seed 2";
    // One level: nothing here is seeded with the clock.
    EXPECT_EQ(play(setup, script, 1, 1), reference) << "1 ms steps";
    EXPECT_EQ(play(setup, script, 33, 2), reference) << "33 ms steps";
    // The output starts with a level line and has no second one. That no later level began is what
    // the comparisons at 1 and 33 ms rest on.
    EXPECT_EQ(reference.rfind("level ", 0), 0u);
    EXPECT_EQ(reference.find("level ", 1), std::string::npos);
}

TEST(GoldenDeals, FirstBoardsOfTheOtherModes) {
    std::string out;
    for (const uint32_t seed : {0u, 12345u}) {
        for (int32_t difficulty = 0; difficulty <= 4; ++difficulty) {
            GameRunSetup setup;
            setup.params.mode = GameModes::kArmageddon;
            setup.params.difficulty = difficulty;
            setup.params.seed = seed;
            out += "deal armageddon difficulty " + std::to_string(difficulty) + " seed " +
                   std::to_string(seed) + "\n" + dumpDeal(setup);
        }
        for (const int32_t level : {1, 10, 15}) {
            GameRunSetup setup;
            setup.params.mode = GameModes::kJourney;
            setup.params.seed = seed;
            // The list counts levels from 1 and the record from 0, so level 10 is stored as 9.
            // Level 1 goes without a record and is dealt as a new journey.
            if (level > 1) {
                setup.continueRecord.present = true;
                setup.continueRecord.level = level - 1;
                setup.continueRecord.score = 1000;
            }
            out += "deal journey level " + std::to_string(level) + " seed " + std::to_string(seed) +
                   "\n" + dumpDeal(setup);
        }
    }
    expectGolden("mode_deals", out);
}

namespace {

// The spider replays and deals run with players set to 1, while the Single Game comparison in the
// tournament test sets it back to 0.
GameRunSetup spiderSetup(int32_t difficulty, uint32_t seed) {
    GameRunSetup setup = modeSetup(GameModes::kSpider, difficulty, seed);
    setup.params.players = 1;
    return setup;
}

void setCustom(GameParams& params, int32_t rows, int32_t columns, int32_t starting, int32_t skulls,
               int32_t danger) {
    // The five values that follow belong to difficulty 5, so both are set together. The arguments
    // are all plain integers, which makes their order easy to mix up: 6, 8, 3, 0, 3 means 6 rows,
    // 8 columns, 3 starting rows, no skulls and 3 danger steps.
    params.difficulty = 5;
    params.customRows = rows;
    params.customColumns = columns;
    params.customStartingRows = starting;
    params.customSkulls = skulls;
    params.customDangerSteps = danger;
}

// A two-player replay at 16 ms steps against its golden file, once more in
// the same process and with another cosmetic seed; the reference run.
std::string pinnedReplay(const char* name, const GameRunSetup& setup) {
    const std::string script = readScript(name);
    // Not fatal, because this function returns a value. With an empty script the comparison with
    // the golden file is still tried.
    EXPECT_FALSE(script.empty()) << name;
    const std::string reference = play(setup, script, 16, 1);
    expectGolden(name, reference);
    EXPECT_EQ(play(setup, script, 16, 1), reference) << "a second run in the same process";
    EXPECT_EQ(play(setup, script, 16, 2), reference) << "cosmetic seed 2";
    return reference;
}

// The board lines of the deal after each "turn" line of a tournament run.
std::vector<std::string> turnDeals(const std::string& out) {
    std::vector<std::string> deals;
    size_t at = out.find("turn player=");
    while (at != std::string::npos) {
        // The board follows the "sounds " line of the deal, so it starts after the next newline.
        // For "turn player=1\nsounds 5\n1 2\nshot 1" the board found is "1 2\n".
        const size_t start = out.find("sounds ", at);
        const size_t boardStart = out.find('\n', start) + 1;
        // The deal's board runs to the next line that is not a board row.
        std::istringstream lines(out.substr(boardStart));
        std::string line;
        std::string board;
        while (std::getline(lines, line) && line.rfind("shot ", 0) != 0 &&
               line.rfind("TABLE", 0) != 0 && line.rfind("turn ", 0) != 0) {
            board += line + "\n";
        }
        deals.push_back(board);
        // Goes on behind the start of this board, so the same turn line is not found again.
        at = out.find("turn player=", boardStart);
    }
    return deals;
}

} // namespace

TEST(ModeReplay, SpiderSwapsBetweenShotsAtEveryStep) {
    const GameRunSetup setup = spiderSetup(2, 777);
    const std::string reference = pinnedReplay("s1", setup);
    const std::string script = readScript("s1");
    // Every swap is waited out, so the frame step decides nothing.
    EXPECT_EQ(play(setup, script, 1, 1), reference) << "1 ms steps";
    EXPECT_EQ(play(setup, script, 33, 2), reference) << "33 ms steps";
    EXPECT_NE(reference.find("points=17"), std::string::npos) << "a four for the spider";
}

// Swaps come while pieces fly, so unlike the replay above this one is compared at 16 ms only.
TEST(ModeReplay, SpiderSwapsDuringFlights) {
    GameRunSetup setup = spiderSetup(5, 31);
    setCustom(setup.params, 10, 8, 5, 0, 3);
    pinnedReplay("s2", setup);
}

TEST(ModeReplay, ATournamentDealsEachRoundOnceAndTablesEveryTurn) {
    GameRunSetup setup = modeSetup(GameModes::kTournament, 5, 999);
    setup.params.players = 1;
    setup.params.tournamentPlayers = 3;
    setup.params.tournamentRounds = 2;
    setCustom(setup.params, 6, 8, 3, 0, 3);
    const std::string reference = pinnedReplay("t1", setup);

    const std::vector<std::string> deals = turnDeals(reference);
    // Three players times two rounds. Entries 0 to 2 are the turns of round 1 and 3 to 5 those of
    // round 2, and within a round each player has to get the same board.
    ASSERT_EQ(deals.size(), 6u);
    EXPECT_EQ(deals[1], deals[0]);
    EXPECT_EQ(deals[2], deals[0]);
    EXPECT_NE(deals[3], deals[0]) << "round 2 has a board of its own";
    EXPECT_EQ(deals[4], deals[3]);
    EXPECT_EQ(deals[5], deals[3]);
    // The seed and the custom sizes stay the same, so only the mode and the players differ. The
    // deal dump holds more than the board, which is why the board is searched in it.
    GameRunSetup single = setup;
    single.params.mode = GameModes::kSingleGame;
    single.params.players = 0;
    const std::string singleDeal = dumpDeal(single);
    EXPECT_NE(singleDeal.find(deals[0]), std::string::npos) << "round 1 is the Single Game deal";

    // Five tables between the six turns, then the final one; every total
    // is the sum of its row.
    size_t tables = 0;
    size_t finals = 0;
    std::istringstream lines(reference);
    std::string line;
    while (std::getline(lines, line)) {
        tables += line.rfind("TABLE next=", 0) == 0 ? 1 : 0;
        finals += line == "FINAL" ? 1 : 0;
        if (line.rfind("player ", 0) == 0) {
            // Starts behind the colon so that the player's own number is not added. In "player 1:
            // 300 - = 300" the dash stands for no score and is skipped, the sum is 300, and the
            // word after "=" is the total to match.
            std::istringstream words(line.substr(line.find(':') + 1));
            std::string word;
            int sum = 0;
            // Starts at a value that no sum of scores gives, so a row without a total fails.
            int total = -1;
            bool atTotal = false;
            while (words >> word) {
                if (word == "=") {
                    atTotal = true;
                } else if (atTotal) {
                    total = std::stoi(word);
                } else if (word != "-") {
                    sum += std::stoi(word);
                }
            }
            EXPECT_EQ(total, sum) << line;
        }
    }
    EXPECT_EQ(tables, 5u);
    EXPECT_EQ(finals, 1u);
}

TEST(GoldenDeals, FirstBoardsOfTheSpider) {
    std::string out;
    for (const uint32_t seed : {0u, 1u, 12345u, 2147483647u, 2180022u}) {
        for (int32_t difficulty = 0; difficulty <= 4; ++difficulty) {
            GameRunSetup setup = spiderSetup(difficulty, seed);
            // Replaces the 0 from modeSetup, so magic pieces can take part in these deals.
            setup.magicChance = 100;
            out += "deal spider difficulty " + std::to_string(difficulty) + " seed " +
                   std::to_string(seed) + "\n" + dumpDeal(setup);
        }
    }
    expectGolden("spider-deals", out);
}
