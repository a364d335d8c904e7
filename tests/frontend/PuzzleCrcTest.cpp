// The CRC that keys a Puzzle game's saved progress: of the whole stream,
// leaving its position alone, and from a user file or the package; the
// main menu's start and the game screen's preparation read the same one.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "assets/AssetManager.h"
#include "frontend/MainMenuState.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleRules.h"
#include "game/PuzzleSetFile.h"
#include "game/RulesFactory.h"
#include "game/StreamCrc32.h"
#include "settings/Preferences.h"
#include "settings/PuzzleSetInfo.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/MemoryAssetIO.h"

namespace {

uint32_t crcOf(const std::string& bytes, int32_t position) {
    RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
    stream->seek(position, AssetIO::kSeekSet);
    const uint32_t crc = streamCrc32(stream.get());
    EXPECT_EQ(stream->tell(), position);
    return crc;
}

TEST(StreamCrc32, CoversTheWholeStreamAndKeepsThePosition) {
    EXPECT_EQ(crcOf("", 0), 0u);
    EXPECT_EQ(crcOf("123456789", 4), 0xCBF43926u);
    EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
    // A byte past the first 4096-byte block still counts.
    EXPECT_NE(crcOf(std::string(4096, 'a') + "b", 0), crcOf(std::string(4096, 'a') + "c", 0));
}

TEST(PuzzleSetCrc, UserFileThenPackageThenNothing) {
    ScreenApplication app;
    AssetManager* assets = app.getAssetManager();
    const std::string path = ::testing::TempDir() + "set.bpz";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("123456789", file);
    std::fclose(file);

    RefPtr<PuzzleSetInfo> user =
        RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(String(path.c_str()), false));
    EXPECT_EQ(MainMenuState::puzzleSetCrc(assets, user.get()), 0xCBF43926u);
    // The same path named as a package member is not read from the disk.
    RefPtr<PuzzleSetInfo> builtIn =
        RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(String(path.c_str()), true));
    EXPECT_EQ(MainMenuState::puzzleSetCrc(assets, builtIn.get()), 0u);
    std::remove(path.c_str());
    // A user file that has gone, with no package member of its path either.
    EXPECT_EQ(MainMenuState::puzzleSetCrc(assets, user.get()), 0u);
    // A FIFO in its place counts as gone, and the menu does not wait on it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(MainMenuState::puzzleSetCrc(assets, user.get()), 0u);
    std::remove(path.c_str());
    EXPECT_EQ(MainMenuState::puzzleSetCrc(assets, nullptr), 0u);
    // A FIFO chosen as a set is no set: waiting on it would hold the start of the game.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(MainMenuState::puzzleSetCrc(assets, user.get()), 0u);
    std::remove(path.c_str());
}

TEST(PuzzleSetCrc, TheMenusStartAndTheScreensPreparationAgree) {
    Screen screen;
    screen.params.mode = GameModes::kPuzzle;
    std::vector<Puzzle> puzzles;
    puzzles.push_back(Puzzle(String("Agreed"), 2, 3, {1, 1, 1, 0, 0, 0}, 5, 100));
    const std::vector<uint8_t> bytes = serializePuzzleSet(PuzzleArray(std::move(puzzles)));
    const std::string path = screen.app.getDataFolder() + "agreed.bpz";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const RefPtr<PuzzleSetInfo> set =
        RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(String(path.c_str()), false));
    screen.prefs()->setCurrentPuzzleSet(set.get());

    const uint32_t menu = MainMenuState::puzzleSetCrc(screen.app.getAssetManager(), set.get());
    screen.prepareOnly();
    const PuzzleRules* rules = dynamic_cast<PuzzleRules*>(screen.state->getRules());
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->getSetCrc(), menu);
    EXPECT_EQ(menu, bytesCrc32(bytes.data(), bytes.size()));
    EXPECT_EQ(rules->getPuzzles().getCount(), 1);
    screen.enterOnly();
    screen.close();
}

} // namespace
