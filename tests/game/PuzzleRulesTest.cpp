// Puzzle mode: the puzzles of a set in order, the title, the layout of every
// kind, and the saved place that belongs to one set's exact bytes, through
// "Progress.dat" and back.

#include "game/PuzzleRules.h"
#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/PuzzleSetFile.h"
#include "game/PuzzleSetSource.h"
#include "game/RulesFactory.h"
#include "game/StreamCrc32.h"
#include "records/HighScoreList.h"
#include "records/ProgressStore.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/MemoryAssetIO.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The mode and the 2 agree with puzzleParams below. Places are stored and looked up under this
// key, so the two must be changed together.
const GameTypeKey kPuzzleKey(0, GameModes::kPuzzle, 2);

// With continueGame set, the rules look for a stored place in the host's progress store; otherwise
// they start at the first puzzle.
GameParams puzzleParams(bool continueGame = false) {
    GameParams params;
    params.mode = GameModes::kPuzzle;
    params.difficulty = 2;
    params.seed = 12345;
    params.continueGame = continueGame ? 1 : 0;
    return params;
}

// count puzzles, puzzle i named "P<i+1>" with danger 3 + i and 400 + i
// shots; its cells are kinds 0 to 12 in turn, starting at i.
std::unique_ptr<PuzzleArray> setOf(int32_t count, int32_t rows = 5, int32_t columns = 4) {
    std::vector<Puzzle> puzzles;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> cells(static_cast<size_t>(rows * columns));
        for (size_t c = 0; c < cells.size(); ++c) {
            // The default 5 by 4 grid has 20 cells, so all 13 kinds turn up in every puzzle.
            // Shifting by i makes neighbouring puzzles differ.
            cells[c] = static_cast<uint8_t>((c + static_cast<size_t>(i)) % 13);
        }
        const std::string name = "P" + std::to_string(i + 1);
        puzzles.push_back(Puzzle(String(name.c_str()), rows, columns, cells, 3 + i, 400 + i));
    }
    return std::unique_ptr<PuzzleArray>(new PuzzleArray(std::move(puzzles)));
}

// Wires up one puzzle game: services, a host with a progress store, the rules and the game they
// run. The CRC is simply passed in, so a test can pick the key its progress is stored under
// without building a file.
struct PuzzlePlay {
    explicit PuzzlePlay(int32_t count, uint32_t crc = 0xA3003AECu, bool continueGame = false,
                        ProgressStore* store = nullptr)
        : host(kPuzzleKey), store(store != nullptr ? store : &progress) {
        // The parameter of the same name may be null, so the member has to be named through this.
        // The store is handed to the host before the rules are built, so it is in place whenever
        // they ask for it.
        host.setProgressStore(this->store);
        rules = RefPtr<PuzzleRules>::adopt(
            new PuzzleRules(puzzleParams(continueGame), setOf(count), crc, &host));
        newGame(0);
    }
    // The game of the rules' current puzzle, as a level change builds it.
    void newGame(int32_t score) {
        // Ends the old game before the new one is built, so that two games are never attached to
        // the same rules and host at once.
        game.reset();
        game.reset(new Game(&services, &host, rules.get(), 1, score));
    }
    // Null when nothing has been stored for a set with this CRC.
    const int32_t* saved(uint32_t crc = 0xA3003AECu) const {
        return store->find(kPuzzleKey, puzzleProgressExtra(crc));
    }

    FakeGameServices services;
    ProgressStore progress;
    RecordingGameHost host;
    // Points to progress above unless the caller passed a store of its own, which then has to
    // outlive this object.
    ProgressStore* store;
    RefPtr<PuzzleRules> rules;
    // Declared last so that it is destroyed first, while the rules, host and services it was given
    // still exist.
    std::unique_ptr<Game> game;
};

} // namespace

TEST(PuzzleRules, QueriesFollowTheCurrentPuzzle) {
    PuzzlePlay play(3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(play.rules->getIndex(), i);
        EXPECT_EQ(play.rules->getRows(), 5);
        EXPECT_EQ(play.rules->getColumns(), 4);
        EXPECT_EQ(play.rules->getDangerSteps(), 3 + i);
        EXPECT_EQ(play.rules->getShotAllowance(), 400 + i);
        EXPECT_EQ(play.game->getDangerLimit(), 3 + i);
        // For the second puzzle this is "2 of 3:P2": a place counted from one, the size of the
        // set, then the name.
        EXPECT_EQ(std::string(play.rules->getTitle().c_str()),
                  std::to_string(i + 1) + " of 3:P" + std::to_string(i + 1));
        EXPECT_TRUE(play.rules->getBackgroundPath().empty());
        EXPECT_TRUE(play.rules->getMusicPath().empty());
        EXPECT_EQ(play.rules->hasNextLevel(), i < 2);
        // The last puzzle has no successor, so nextLevel is called only while hasNextLevel is
        // true. The new game is needed because the title and the danger limit are set up when a
        // board is filled.
        if (i < 2) {
            play.rules->nextLevel();
            play.newGame(0);
        }
    }
}

TEST(PuzzleRules, EveryCellKindIsPlacedAndZeroLeftEmpty) {
    PuzzlePlay play(2);
    const Puzzle& puzzle = play.rules->getPuzzles().at(0);
    const Board* board = play.game->getBoard();
    for (int32_t r = 0; r < puzzle.getRows(); ++r) {
        for (int32_t c = 0; c < puzzle.getColumns(); ++c) {
            // A cell of kind 0 must read back as kind 0 too, so this one comparison covers both
            // the placed and the empty cells.
            EXPECT_EQ(board->cellAt(r, c)->desc.kind, puzzle.getCell(r, c)) << r << "," << c;
        }
    }
    // The hidden rows stay empty.
    for (int32_t c = 0; c < board->getColumns(); ++c) {
        // Rows are counted from 0, so row getRows() is the first one past the visible board.
        EXPECT_FALSE(board->isOccupied(board->getRows(), c));
    }
}

TEST(PuzzleRules, TheTitleJoinsTheNumbersAndTheName) {
    std::vector<Puzzle> puzzles;
    // The fourth name would be mangled or worse if the title were used as a format string, and the
    // empty one must leave the title ending in its colon. The other 20 puzzles reuse the first
    // name and just make the total two digits long.
    const char* const names[] = {"One", "Two", "Zigzag", "%s%n%d", ""};
    for (int i = 0; i < 25; ++i) {
        puzzles.push_back(Puzzle(String(names[i < 5 ? i : 0]), 1, 3, {1, 2, 3}, 5, 500));
    }
    RecordingGameHost host(kPuzzleKey);
    const RefPtr<PuzzleRules> rules = RefPtr<PuzzleRules>::adopt(new PuzzleRules(
        puzzleParams(), std::unique_ptr<PuzzleArray>(new PuzzleArray(std::move(puzzles))), 1,
        &host));
    EXPECT_STREQ(rules->getTitle().c_str(), "") << "empty until the board is filled";
    FakeGameServices services;
    const char* const titles[] = {"1 of 25:One", "2 of 25:Two", "3 of 25:Zigzag", "4 of 25:%s%n%d",
                                  "5 of 25:"};
    for (int i = 0; i < 5; ++i) {
        // Building the game fills the board, and that is what sets the title. nextLevel comes
        // after the check, so title i belongs to puzzle i.
        Game game(&services, &host, rules.get(), 1, 0);
        EXPECT_STREQ(game.getTitle().c_str(), titles[i]);
        rules->nextLevel();
    }
}

TEST(PuzzleRules, TheGameEndStoresThePuzzleAndTheScoreItBeganWith) {
    struct Case {
        const char* name;
        int32_t count;
        int32_t cleared; // puzzles cleared before the end
        bool won;
        bool abandoned;
        int32_t storedIndex, storedScore;
    };
    // Stored indices count from 0, so losing the fourth puzzle stores 3. The score stored is the
    // 5200 it began with, never the 9100 reached in it. Clearing the whole set stores (0, 0), the
    // same as a fresh start.
    const Case cases[] = {
        {"losing puzzle 4 begun at 5200", 6, 3, false, false, 3, 5200},
        {"abandoning puzzle 2", 3, 1, false, true, 1, 5200},
        {"losing the first puzzle", 3, 0, false, false, 0, 0},
        {"a set of one cleared", 1, 0, true, false, 0, 0},
        {"a set of three cleared", 3, 2, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        PuzzlePlay play(c.count);
        for (int32_t i = 0; i < c.cleared; ++i) {
            // Each puzzle ends with the score the next begins with.
            play.game->setScore(5200);
            // levelDone reports the cleared puzzle while it is still the current one; only then
            // does nextLevel move on.
            play.rules->levelDone(&play.services, play.game.get(), &play.host);
            ASSERT_TRUE(play.rules->hasNextLevel()) << c.name;
            play.rules->nextLevel();
            // The score is read from the old game before newGame destroys it.
            play.newGame(play.game->getScore());
        }
        // In the lost and abandoned cases there is always a puzzle left. In the won cases the one
        // being played is the last, for example 2 + 1 = 3 of 3, so nothing may follow.
        EXPECT_EQ(play.rules->hasNextLevel(), !c.won || c.cleared + 1 < c.count) << c.name;
        // The player scored more than the puzzle began with.
        play.game->setScore(9100);
        HighScoreList list;
        // Giving up and losing go through different calls but must store the same kind of place
        // and offer the same high score.
        if (c.abandoned) {
            play.rules->gameAbandoned(&play.services, play.game.get(), &play.host, &list);
        } else {
            play.rules->gameOver(&play.services, play.game.get(), &play.host, &list, c.won);
        }
        const int32_t* stored = play.saved();
        ASSERT_NE(stored, nullptr) << c.name;
        EXPECT_EQ(stored[0], c.storedIndex) << c.name;
        EXPECT_EQ(stored[1], c.storedScore) << c.name;
        EXPECT_EQ(play.host.askHighScoreCalls(), 1) << c.name << ": 9100 makes an empty list";
        EXPECT_EQ(play.host.lastWon(), c.won) << c.name;
    }
}

TEST(PuzzleRules, AContinuedGameStartsAtTheStoredPuzzleWithItsStoredScore) {
    struct Case {
        int32_t index, score;
        int32_t expectedIndex, expectedScore;
    };
    // A set of five: indices 5 (the count) and beyond, or negative, cannot
    // come from the game and start afresh.
    const Case cases[] = {
        {3, 5200, 3, 5200}, {4, 10, 4, 10},   {0, 0, 0, 0},
        {5, 5200, 0, 0},    {-1, 5200, 0, 0}, {1000, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ProgressStore store;
        // get makes the record if there is none and returns it for writing, the index first and
        // the score second. find, used elsewhere, only looks.
        int32_t* record = store.get(kPuzzleKey, puzzleProgressExtra(77));
        record[0] = c.index;
        record[1] = c.score;
        RecordingGameHost host(kPuzzleKey);
        host.setProgressStore(&store);
        FakeGameServices services;
        const RefPtr<PuzzleRules> rules =
            RefPtr<PuzzleRules>::adopt(new PuzzleRules(puzzleParams(true), setOf(5), 77, &host));
        // The game is built with a score of 0, so a score of 5200 can only have been put there by
        // the rules while the board was being filled.
        Game game(&services, &host, rules.get(), 1, 0);
        EXPECT_EQ(rules->getIndex(), c.expectedIndex) << c.index;
        EXPECT_EQ(game.getScore(), c.expectedScore) << c.index;
        EXPECT_EQ(rules->getLevelStartScore(), c.expectedScore) << c.index;
        EXPECT_EQ(std::string(rules->getTitle().c_str()).substr(0, 2),
                  std::to_string(c.expectedIndex + 1) + " ")
            << c.index;
        // Only the first board takes the stored score.
        rules->levelDone(&services, &game, &host);
        // Skipped for the case that continues at index 4, the last of the five.
        if (rules->hasNextLevel()) {
            rules->nextLevel();
            // 123 is unlike any stored score, so it shows whether the stored one is applied a
            // second time.
            Game next(&services, &host, rules.get(), 2, 123);
            EXPECT_EQ(next.getScore(), 123) << c.index;
        }
    }
}

TEST(PuzzleRules, AnotherSetsBytesReachNoneOfItsProgress) {
    ProgressStore store;
    // The place is filed under a set whose CRC is one less than that of the set played below. An
    // index of 2 would be valid in both, so only the key can keep them apart.
    store.get(kPuzzleKey, puzzleProgressExtra(1000))[0] = 2;
    store.get(kPuzzleKey, puzzleProgressExtra(1000))[1] = 700;
    RecordingGameHost host(kPuzzleKey);
    host.setProgressStore(&store);
    const RefPtr<PuzzleRules> rules =
        RefPtr<PuzzleRules>::adopt(new PuzzleRules(puzzleParams(true), setOf(4), 1001, &host));
    FakeGameServices services;
    Game game(&services, &host, rules.get(), 1, 0);
    EXPECT_EQ(rules->getIndex(), 0);
    EXPECT_EQ(game.getScore(), 0);
    EXPECT_EQ(store.find(kPuzzleKey, puzzleProgressExtra(1000))[1], 700) << "the old one stays";
}

// Lose, save, load into a fresh store: the menu's key finds the place, and
// a set whose CRC has its top bit set keys it under a negative extra.
TEST(PuzzleRules, ALostSetComesBackThroughProgressDat) {
    // Names until the set's CRC has bit 31 set.
    std::vector<uint8_t> bytes;
    // Zero has no top bit, so the loop runs at least once. A new salt changes the names and with
    // them the CRC, and the loop leaves bytes and crc describing the same set.
    uint32_t crc = 0;
    for (int salt = 0; (crc & 0x80000000u) == 0; ++salt) {
        std::vector<Puzzle> puzzles;
        for (int i = 0; i < 6; ++i) {
            puzzles.push_back(
                Puzzle(String(("Salt" + std::to_string(salt) + "-" + std::to_string(i)).c_str()), 3,
                       3, std::vector<uint8_t>(9, 1), 4, 500));
        }
        bytes = serializePuzzleSet(PuzzleArray(std::move(puzzles)));
        crc = bytesCrc32(bytes.data(), bytes.size());
    }
    // Confirms that the loop did its job: this CRC gives a negative extra, which the file has to
    // carry unchanged.
    ASSERT_LT(puzzleProgressExtra(crc), 0);
    // Serves the same set whatever path is asked for. It holds bytes by reference, so bytes must
    // neither change nor go away while rules are being created.
    const PackageStreamOpener package = [&bytes](const String&) -> AssetIO* {
        return new MemoryAssetIO(bytes);
    };
    ScratchFolder folder;
    {
        // This scope ends before the load, so the store, host and rules of the first game are gone
        // and only the file can carry the place over.
        ProgressStore store;
        RecordingGameHost host(kPuzzleKey);
        host.setProgressStore(&store);
        GameParams params = puzzleParams();
        PuzzleSetChoice choice;
        choice.path = String("Puzzles/salted.bpz");
        choice.openPackage = package;
        const RefPtr<Rules> rules = createRules(params, &host, choice);
        FakeGameServices services;
        std::unique_ptr<Game> game;
        int32_t score = 0;
        // Clears three puzzles, each starting with the score the last one ended with. The fourth
        // therefore begins at 5200.
        for (const int32_t levelEnd : {1500, 3300, 5200}) {
            game.reset(new Game(&services, &host, rules.get(), 1, score));
            game->setScore(levelEnd);
            rules->levelDone(&services, game.get(), &host);
            rules->nextLevel();
            score = game->getScore();
        }
        game.reset(new Game(&services, &host, rules.get(), 1, score));
        // Points made in the puzzle that is lost. They must not show up in the stored score.
        game->setScore(6000);
        rules->gameOver(&services, game.get(), &host, nullptr, false);
        ASSERT_TRUE(saveProgress(store, folder.folder()));
    }
    ProgressStore loaded;
    loadProgress(loaded, folder.folder());
    // createRules was given no CRC, so finding the record here also shows that it works out the
    // same one from the package bytes as the test does.
    const int32_t* saved = loaded.find(kPuzzleKey, puzzleProgressExtra(crc));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved[0], 3);
    EXPECT_EQ(saved[1], 5200);

    RecordingGameHost host(kPuzzleKey);
    host.setProgressStore(&loaded);
    GameParams params = puzzleParams(true);
    PuzzleSetChoice choice;
    choice.path = String("Puzzles/salted.bpz");
    choice.openPackage = package;
    const RefPtr<Rules> rules = createRules(params, &host, choice);
    FakeGameServices services;
    Game game(&services, &host, rules.get(), 1, 0);
    // Index 3 is shown as 4. The eleven characters stop before the salt number, which depends on
    // how often the loop above ran.
    EXPECT_EQ(std::string(game.getTitle().c_str()).substr(0, 11), "4 of 6:Salt");
    EXPECT_EQ(dynamic_cast<PuzzleRules*>(rules.get())->getIndex(), 3);
    EXPECT_EQ(game.getScore(), 5200);

    // Cleared to the end: (0, 0), and nothing is offered.
    for (int i = 3; i < 5; ++i) {
        rules->levelDone(&services, &game, &host);
        rules->nextLevel();
    }
    // Winning overwrites the loaded record (3, 5200) instead of leaving the old place to be
    // continued.
    rules->gameOver(&services, &game, &host, nullptr, true);
    EXPECT_EQ(loaded.find(kPuzzleKey, puzzleProgressExtra(crc))[0], 0);
    EXPECT_EQ(loaded.find(kPuzzleKey, puzzleProgressExtra(crc))[1], 0);
}

TEST(PuzzleRules, ASetThatCannotBePlayedPlaysTheDefaultAndContinuesNothing) {
    const std::vector<uint8_t> fallback = serializePuzzleSet(*setOf(2));
    const std::vector<uint8_t> empty = serializePuzzleSet(*setOf(0));
    ProgressStore store;
    // Index 1 is a valid place in the default set of two, so rules that did continue would visibly
    // start there and not at 0.
    store.get(kPuzzleKey, puzzleProgressExtra(bytesCrc32(fallback.data(), fallback.size())))[0] = 1;
    RecordingGameHost host(kPuzzleKey);
    host.setProgressStore(&store);
    PuzzleSetChoice choice;
    choice.path = String("Puzzles/empty.bpz");
    // Only the default path yields the playable set; the chosen one yields a readable package with
    // no puzzles in it.
    choice.openPackage = [&](const String& path) -> AssetIO* {
        if (path == String(kDefaultPuzzleSetPath)) {
            return new MemoryAssetIO(fallback);
        }
        return new MemoryAssetIO(empty);
    };
    GameParams params = puzzleParams(true);
    const RefPtr<Rules> rules = createRules(params, &host, choice);
    // createRules clears the flag in the caller's params, so whoever reads them afterwards also
    // sees a new game.
    EXPECT_EQ(params.continueGame, 0);
    const PuzzleRules* puzzle = dynamic_cast<PuzzleRules*>(rules.get());
    ASSERT_NE(puzzle, nullptr);
    // Two puzzles can only be the default set, as the chosen one has none.
    EXPECT_EQ(puzzle->getPuzzles().getCount(), 2);
    EXPECT_EQ(puzzle->getIndex(), 0) << "the default's own saved place is not taken either";
}
