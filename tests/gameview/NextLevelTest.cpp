// The game screen between levels, headless: a cleared level hands its
// score, statistics and cheese to a new game seeded with the clock, every
// holder of the old game takes the new one before the old one goes, the
// background cross-fades, the music changes only with its track, the
// journey map comes between every third level, and a screen left at any
// moment of this leaves nothing behind that acts. Puzzle mode plays the
// default set when the chosen one cannot be played.

#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/BonusTally.h"
#include "game/Game.h"
#include "game/JourneyRules.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleRules.h"
#include "game/PuzzleSetFile.h"
#include "game/PuzzleSetSource.h"
#include "game/RulesFactory.h"
#include "game/StreamCrc32.h"
#include "gameview/BoardView.h"
#include "gameview/FaderSlots.h"
#include "gameview/GameView.h"
#include "gameview/GameplayControl.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/MapDisplay.h"
#include "gameview/OnboardBloopLayer.h"
#include "records/NameLength.h"
#include "records/ProgressStore.h"
#include "records/RecordKeeper.h"
#include "settings/Preferences.h"
#include "settings/PuzzleSetInfo.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/MemoryAssetIO.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTallyMs = 8200;

// Puzzles a straight shot clears: one colour in the top row. The first one
// shows every kind the screen must draw, hanging from that row.
Bytes clearableSet(int32_t count) {
    std::vector<Puzzle> puzzles;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> cells(5 * 6, 0);
        for (int c = 0; c < 6; ++c) {
            cells[static_cast<size_t>(c)] = 1;
        }
        if (i == 0) {
            const uint8_t hanging[] = {8, 9, 0, 0, 10, 11};
            std::copy(hanging, hanging + 6, cells.begin() + 6);
            cells[12 + 5] = 12;
        }
        const std::string name = "Line " + std::to_string(i + 1);
        puzzles.push_back(Puzzle(String(name.c_str()), 5, 6, cells, 8, 20));
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct NextLevelScreen : Screen {
    explicit NextLevelScreen(int32_t mode) {
        params.mode = mode;
        params.seed = 4242;
        picture = RefPtr<FakeImage>::adopt(new FakeImage(64, 64));
    }
    // A player's set file made current.
    void useSet(const Bytes& bytes) {
        const std::string path = app.getDataFolder() + "fixture.bpz";
        writeFile(path, bytes);
        const RefPtr<PuzzleSetInfo> set =
            RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(String(path.c_str()), false));
        prefs()->setCurrentPuzzleSet(set.get());
    }
    // The level won as a cleared board wins it.
    void winLevel() {
        // The stand-in theme has no sounds of its own.
        game()->setSoundLookup(app.getFakeTheme());
        Board* board = game()->getBoard();
        board->beginUpdate();
        for (int32_t r = 0; r < board->getStoredRows(); ++r) {
            for (int32_t c = 0; c < board->getColumns(); ++c) {
                board->removePiece(r, c);
            }
        }
        board->endUpdate();
        game()->win();
    }
    bool ready() { return game() != nullptr && game()->isCannonReady(); }
    // The next level's picture arrives and the level fades in.
    bool fadeIn() {
        deliverBackground(picture.get());
        return stepUntil([this] { return ready(); }, 3000);
    }
    RecordingSoundPlayer* sound() { return app.getRecordingSoundPlayer(); }
    std::vector<std::string> textsDrawn() {
        ArgGraphics graphics;
        state->getGameView()->draw(&app, &graphics);
        std::vector<std::string> texts;
        for (const std::string& call : graphics.calls()) {
            if (call.rfind("drawText", 0) == 0) {
                texts.push_back(call);
            }
        }
        return texts;
    }
    bool drew(const std::string& text) {
        const std::vector<std::string> texts = textsDrawn();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& call) {
            return call.find(text) != std::string::npos;
        });
    }

    RefPtr<FakeImage> picture;
};

} // namespace

TEST(NextLevel, EveryHolderTakesTheNewGameWithTheScoreAndTheOldGoesLast) {
    NextLevelScreen screen(GameModes::kPuzzle);
    screen.prefs()->setValue(kPrefMagicChance, 0);
    screen.useSet(clearableSet(3));
    screen.open();
    screen.play();
    Game* first = screen.game();
    ASSERT_TRUE(first->isCannonReady());
    EXPECT_TRUE(screen.drew("1 of 3:Line 1"));
    first->setCheesy(true);
    first->fire();
    ASSERT_TRUE(screen.stepUntil([&] { return first->isEnded(); }, 5000));
    ASSERT_FALSE(first->isGameOver()) << "a straight shot clears the line";
    const int32_t bloopsUsed = first->getStats().bloopsUsed;

    // The tally ends the level; the clock at that pass seeds the next.
    uint32_t changedAt = 0;
    int32_t finalScore = 0;
    for (uint32_t t = 0; t < kTallyMs && screen.game() == first; t += 16) {
        finalScore = first->getScore();
        changedAt = screen.app.getTicks();
        screen.app.step(16);
    }
    Game* second = screen.game();
    ASSERT_NE(second, first);
    // The stand-in theme has no sounds of its own.
    second->setSoundLookup(screen.app.getFakeTheme());
    EXPECT_GT(finalScore, 1000) << "the bonuses were counted";
    EXPECT_EQ(second->getScore(), finalScore);
    EXPECT_EQ(second->getStats().bloopsUsed, bloopsUsed);
    EXPECT_TRUE(second->isCheesy());
    EXPECT_EQ(screen.state->getControl()->getGame(), second);
    EXPECT_EQ(screen.state->getBoardView()->getBoard(), second->getBoard());
    {
        FakeGameServices services;
        RecordingGameHost host(screen.state->getGameTypeKey());
        Game reference(&services, &host, screen.state->getRules(), changedAt, 0);
        EXPECT_EQ(second->getRandom()->getIndex(), reference.getRandom()->getIndex());
        EXPECT_EQ(MersenneTwister(*second->getRandom()).next(),
                  MersenneTwister(*reference.getRandom()).next())
            << "seeded with the clock";
        EXPECT_EQ(second->getCannonPiece().kind, reference.getCannonPiece().kind);
    }

    // Hidden pieces until the fade-in; the HUD and every layer read the new
    // game (a holder left on the old one reads freed memory under ASan).
    EXPECT_EQ(restingPiecesLayer(screen.state->getBoardView())->getAlpha(), 0.0f);
    EXPECT_TRUE(screen.drew("2 of 3:Line 2"));
    ArgGraphics graphics;
    screen.state->getBoardView()->draw(&screen.app, &graphics);
    EXPECT_FALSE(second->isCannonReady());
    ASSERT_TRUE(screen.fadeIn());
    EXPECT_EQ(restingPiecesLayer(screen.state->getBoardView())->getAlpha(), 1.0f);
    auto* slot0 = static_cast<ImageBackgroundLayer*>(
        screen.state->getBoardView()->getLayer(GameplayState::kBackgroundSlot));
    EXPECT_EQ(slot0->getImage(), screen.picture.get());
    second->fire();
    ASSERT_TRUE(screen.stepUntil([&] { return second->isEnded(); }, 5000));
    screen.close();
}

TEST(NextLevel, APuzzleDrawsEveryKindItPlaces) {
    for (const int32_t mode : {GameModes::kPuzzle, GameModes::kSingleGame}) {
        NextLevelScreen screen(mode);
        screen.useSet(clearableSet(1));
        screen.params.difficulty = 5;
        screen.params.customRows = 5;
        screen.params.customColumns = 6;
        screen.params.customStartingRows = 0;
        screen.open();
        Board* board = screen.game()->getBoard();
        if (mode != GameModes::kPuzzle) {
            // The same cells on a Single Game's board.
            const uint8_t kinds[] = {1, 1, 1, 1, 1, 1, 8, 9, 0, 0, 10, 11};
            for (int i = 0; i < 12; ++i) {
                if (kinds[i] != 0) {
                    board->addPiece(i / 6, i % 6, BloopDesc(kinds[i], 0));
                }
            }
            board->addPiece(2, 5, BloopDesc(12, 0));
        }
        ASSERT_EQ(board->getPieceCount(), 11);
        ArgGraphics graphics;
        restingPiecesLayer(screen.state->getBoardView())
            ->draw(&screen.app, &graphics, board, &screen.state->getBoardView()->getMetrics());
        const size_t drawn = graphics.draws().size();
        // Kinds 9 to 12 only in Puzzle mode, which alone places them.
        EXPECT_EQ(drawn, mode == GameModes::kPuzzle ? 11u : 7u) << mode;
        screen.close();
    }
}

TEST(NextLevel, TheJourneyMusicChangesWithItsTrackAndTheMapComesAfterTheThird) {
    NextLevelScreen screen(GameModes::kJourney);
    screen.open();
    RecordingSoundPlayer* sound = screen.sound();
    EXPECT_STREQ(sound->getCurrentMusic().c_str(), "BGM/Poppy Breeze.ogg");
    int starts = sound->getMusicStarts();
    screen.play();
    for (int32_t level = 1; level <= 4; ++level) {
        ASSERT_TRUE(screen.ready()) << "level " << level;
        EXPECT_EQ(dynamic_cast<JourneyRules*>(screen.state->getRules())->getLevel(), level - 1);
        if (level == 4) {
            break;
        }
        Game* before = screen.game();
        screen.winLevel();
        ASSERT_TRUE(screen.stepUntil(
            [&] { return screen.game() != before || screen.state->getJourneyMap() != nullptr; },
            kTallyMs));
        if (level == 3) {
            MapDisplay* map = screen.state->getJourneyMap();
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->getLegs(), 1);
            EXPECT_EQ(screen.game(), before) << "the next level waits for the map";
            // A press does nothing, the release closes it.
            screen.app.queueMouseDown(1);
            screen.app.step(16);
            EXPECT_EQ(screen.state->getJourneyMap(), map);
            screen.app.queueMouseUp(1);
            screen.app.step(16);
            EXPECT_EQ(screen.state->getJourneyMap(), nullptr);
            ASSERT_NE(screen.game(), before);
        }
        // The same track for levels 1 to 3, the second from level 4.
        EXPECT_EQ(sound->getMusicStarts(), starts + (level == 3 ? 1 : 0)) << "level " << level;
        starts = sound->getMusicStarts();
        AssetGroup* background = screen.state->getBackgroundGroup();
        ASSERT_EQ(background->size(), 1u);
        EXPECT_EQ(std::string(background->begin()->m_path.c_str()),
                  "Images/journey/bg" + std::to_string(level) + ".png");
        ASSERT_TRUE(screen.fadeIn()) << "level " << level + 1;
    }
    EXPECT_STREQ(sound->getCurrentMusic().c_str(), "BGM/Kelmora's Catch Of The Day.ogg");
    screen.close();
}

TEST(NextLevel, AMapThatClosesByItselfInAPauseStartsTheNextLevelPaused) {
    NextLevelScreen screen(GameModes::kJourney);
    screen.open();
    screen.play();
    for (int32_t level = 1; level <= 3; ++level) {
        ASSERT_TRUE(screen.ready()) << "level " << level;
        Game* before = screen.game();
        screen.winLevel();
        ASSERT_TRUE(screen.stepUntil(
            [&] { return screen.game() != before || screen.state->getJourneyMap() != nullptr; },
            kTallyMs));
        if (level < 3) {
            ASSERT_TRUE(screen.fadeIn()) << "level " << level + 1;
        }
    }
    Game* const third = screen.game();
    ASSERT_NE(screen.state->getJourneyMap(), nullptr);
    // The window loses the focus under the map (the test's application
    // never holds the pointer, so it tells the control directly).
    screen.state->getControl()->focusChanged(&screen.app, false);
    ASSERT_TRUE(screen.state->isPaused());
    // Ten seconds on the map closes by itself.
    ASSERT_TRUE(screen.stepUntil([&] { return screen.game() != third; }, 11000));
    EXPECT_EQ(screen.state->getJourneyMap(), nullptr);
    EXPECT_TRUE(screen.state->isPaused()) << "the pause menu still shows";
    EXPECT_TRUE(screen.game()->isPaused()) << "and the new level is paused behind it";
    screen.deliverBackground(screen.picture.get());
    screen.stepUntil([] { return false; }, 2000);
    EXPECT_TRUE(screen.game()->isPaused());

    screen.state->resume();
    EXPECT_FALSE(screen.game()->isPaused());
    EXPECT_TRUE(screen.stepUntil([&] { return screen.ready(); }, 3000)) << "play goes on";
    screen.close();
}

TEST(NextLevel, LeavingAtAnyMomentOfTheChangeLeavesNothingActing) {
    enum Moment { kLoading, kCrossFade, kDarkening, kMapShown };
    for (const Moment moment : {kLoading, kCrossFade, kDarkening, kMapShown}) {
        NextLevelScreen screen(GameModes::kJourney);
        if (moment == kMapShown) {
            ProgressStore::instance()->get(GameTypeKey(0, GameModes::kJourney, 2), 0)[0] = 2;
            screen.params.continueGame = 1;
        }
        screen.open();
        screen.play();
        Game* before = screen.game();
        screen.winLevel();
        ASSERT_TRUE(screen.stepUntil(
            [&] { return screen.game() != before || screen.state->getJourneyMap() != nullptr; },
            kTallyMs));
        AssetGroup* loading = screen.state->getBackgroundGroup();
        if (moment == kCrossFade || moment == kDarkening) {
            screen.deliverBackground(screen.picture.get());
            screen.app.step(16);
            screen.app.step(16);
        }
        if (moment == kDarkening) {
            screen.stepUntil([] { return false; }, 1100);
            ASSERT_FALSE(screen.ready());
        }
        const int32_t gamesBefore = screen.game() == before ? 1 : 2;
        screen.close();
        EXPECT_EQ(screen.game(), nullptr) << moment;
        EXPECT_EQ(screen.state->getJourneyMap(), nullptr) << moment;
        // The loader finishes what it was asked for after the screen went.
        if (moment == kLoading && loading->getState() == AssetGroup::kQueued) {
            screen.app.m_manager.deliverAsset(loading, screen.picture.get());
            screen.app.m_manager.finishGroup(loading);
        }
        screen.stepUntil([] { return false; }, 12000);
        EXPECT_EQ(screen.game(), nullptr) << moment << ": no level was started";
        EXPECT_EQ(screen.app.getUpdateHandlerCount(), 0) << moment;
        EXPECT_EQ(screen.app.getInputHandlerCount(), 0) << moment;
        EXPECT_EQ(screen.app.getDrawHandlerCount(), 0) << moment;
        EXPECT_EQ(screen.app.m_capture, 0) << moment;
        EXPECT_EQ(gamesBefore, moment == kMapShown ? 1 : 2) << moment;
    }
}

TEST(GameScreenPuzzle, ASetThatCannotBePlayedPlaysTheDefaultWithoutContinuing) {
    const Bytes fallback = clearableSet(2);
    const uint32_t fallbackCrc = bytesCrc32(fallback.data(), fallback.size());
    Bytes refused = clearableSet(3);
    refused[0] = 'X';
    // A name of two million bytes, which no box of the game writes.
    std::vector<Puzzle> longName;
    longName.push_back(Puzzle(String(std::string(2000000, 'n').c_str()), 5, 6,
                              std::vector<uint8_t>(30, 1), 8, 20));
    const Bytes named = serializePuzzleSet(PuzzleArray(std::move(longName)));
    for (const Bytes& chosen : {clearableSet(0), refused, named}) {
        NextLevelScreen screen(GameModes::kPuzzle);
        screen.useSet(chosen);
        screen.state->setPackageOpener([&](const String& path) -> AssetIO* {
            return path == String(kDefaultPuzzleSetPath) ? new MemoryAssetIO(fallback) : nullptr;
        });
        // A place saved in the default set is not taken up either.
        int32_t* saved = ProgressStore::instance()->get(GameTypeKey(0, GameModes::kPuzzle, 2),
                                                        puzzleProgressExtra(fallbackCrc));
        saved[0] = 1;
        saved[1] = 900;
        screen.params.continueGame = 1;
        screen.open();
        const PuzzleRules* rules = dynamic_cast<PuzzleRules*>(screen.state->getRules());
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->getPuzzles().getCount(), 2);
        EXPECT_EQ(rules->getSetCrc(), fallbackCrc);
        EXPECT_EQ(rules->getIndex(), 0);
        EXPECT_EQ(screen.game()->getScore(), 0);
        EXPECT_TRUE(screen.drew("1 of 2:Line 1"));
        screen.close();
    }
}

namespace {

// The longest name the editor takes makes a title wider than the room beside
// the board: it ends in dots between the board's frame and the right margin,
// on a narrow board and on the widest, instead of running under the board.
TEST(GameScreenPuzzle, ATitleWiderThanItsRoomEndsInDotsBesideTheBoard) {
    for (const int32_t columns : {6, 20}) {
        SCOPED_TRACE(columns);
        std::vector<Puzzle> puzzles;
        puzzles.push_back(Puzzle(String(std::string(kMaxNameLength, 'W').c_str()), 5, columns,
                                 std::vector<uint8_t>(static_cast<size_t>(5 * columns), 1), 8, 20));
        NextLevelScreen screen(GameModes::kPuzzle);
        screen.useSet(serializePuzzleSet(PuzzleArray(std::move(puzzles))));
        screen.open();
        ArgGraphics graphics;
        screen.state->getGameView()->draw(&screen.app, &graphics);
        const auto title = std::find_if(
            graphics.texts().begin(), graphics.texts().end(),
            [](const ArgGraphics::TextCall& call) { return call.text.rfind("1 of 1:", 0) == 0; });
        ASSERT_NE(title, graphics.texts().end());
        EXPECT_EQ(title->text.substr(title->text.size() - 3), "...");
        // Right-aligned 10 units from the edge: the anchor is its width and the margin.
        const float left = 800.0f - title->anchor.x;
        const BoardMetrics& board = screen.state->getBoardView()->getMetrics();
        const float frameRight = board.framePosition.x + board.frameWidth;
        EXPECT_GE(left, frameRight + 5.0f) << "a gap from the frame";
        EXPECT_LT(left, frameRight + 5.0f + FakeFont::kCharWidth) << "no room left unused";
        screen.close();
    }
}

// Counts the screen's calls to save.
struct SaveCount : RecordKeeper {
    void gameRecorded() override { ++told; }
    int told = 0;
};

// Levels are kept as they are cleared: once a cleared level's tally is over,
// the place to continue from is the next level with the score it begins
// with, and the keeper is told to save it, so that a kill mid-run loses none
// of them. A quit counts a cleared level as cleared whenever it comes before
// the next level's play: in its tally (whose bonuses it keeps) or under the
// journey map; a quit in the last puzzle's tally completes the set.
TEST(GameScreenProgress, ClearedLevelsAreKeptAsTheyAreCleared) {
    enum Quit { kInPlay, kInTally, kUnderMap };
    const struct {
        const char* name;
        int32_t mode;
        int32_t puzzles; // in the set, for Puzzle mode
        int32_t cleared; // levels cleared whole before the quit's level
        Quit quit;
        int32_t place; // the level saved, 0-based
        bool complete; // the set is done: (0, 0)
    } cases[] = {
        {"puzzle: two cleared, in play of the third", GameModes::kPuzzle, 4, 2, kInPlay, 2, false},
        {"puzzle: one cleared, in the second's tally", GameModes::kPuzzle, 4, 1, kInTally, 2,
         false},
        {"puzzle: in the last one's tally", GameModes::kPuzzle, 2, 1, kInTally, 0, true},
        {"journey: two cleared, in the third's tally", GameModes::kJourney, 0, 2, kInTally, 3,
         false},
        {"journey: three cleared, under the map", GameModes::kJourney, 0, 3, kUnderMap, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextLevelScreen screen(c.mode);
        screen.prefs()->setValue(kPrefMagicChance, 0);
        const Bytes set = clearableSet(c.puzzles);
        const GameTypeKey key(0, c.mode, 2);
        const int32_t extra = c.mode == GameModes::kPuzzle
                                  ? puzzleProgressExtra(bytesCrc32(set.data(), set.size()))
                                  : 0;
        if (c.mode == GameModes::kPuzzle) {
            screen.useSet(set);
        }
        int32_t* saved = ProgressStore::instance()->get(key, extra);
        saved[0] = 7;
        saved[1] = 7777;
        SaveCount keeper;
        screen.state->setRecordKeeper(&keeper);
        screen.open();
        screen.play();
        for (int32_t level = 0; level < c.cleared; ++level) {
            Game* played = screen.game();
            ASSERT_TRUE(played->isCannonReady()) << level;
            screen.winLevel();
            ASSERT_TRUE(screen.stepUntil(
                [&] { return screen.game() != played || screen.state->getJourneyMap() != nullptr; },
                kTallyMs));
            // Saved as the tally ended, before any next level is played. A
            // level that follows has freed the one played and carries its score.
            const Game* scored = screen.game() != played ? screen.game() : played;
            EXPECT_EQ(saved[0], level + 1);
            EXPECT_EQ(saved[1], scored->getScore());
            EXPECT_EQ(keeper.told, level + 1);
            if (screen.state->getJourneyMap() != nullptr) {
                break;
            }
            screen.game()->setSoundLookup(screen.app.getFakeTheme());
            ASSERT_TRUE(screen.fadeIn()) << level;
        }
        Game* last = screen.game();
        int32_t expectedScore = last->getScore();
        if (c.quit == kUnderMap) {
            ASSERT_NE(screen.state->getJourneyMap(), nullptr);
        }
        if (c.quit == kInTally) {
            screen.winLevel();
            screen.app.step(16);
            ASSERT_NE(last->getBonusTally(), nullptr);
            EXPECT_EQ(last->getBonusTally()->getClearBonus(), -1) << "nothing counted yet";
            expectedScore = last->getScore() + BonusTally::kClearBonus + last->getShotBonus();
        }
        screen.state->abandonForQuit();
        EXPECT_EQ(saved[0], c.complete ? 0 : c.place);
        EXPECT_EQ(saved[1], c.complete ? 0 : expectedScore);
        EXPECT_EQ(last->getScore(), expectedScore) << "the bonuses are the player's";
        EXPECT_GT(expectedScore, 0);
        screen.stepUntil([] { return false; }, 9000);
        EXPECT_EQ(screen.game(), last) << "nothing goes on after the quit";
        screen.state->setRecordKeeper(nullptr);
        screen.close();
    }
}

} // namespace
