// Journey in a real window, continued at its third level: the level is won
// (its board thinned to nothing through the model), the journey map shows
// its first leg with the glow, and a key release goes on to level 4 on its
// own background with the second track.

#include "game/GameMode.h"
#include "tests/gameview/PlayProbes.h"

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/JourneyRules.h"
#include "gameview/BoardView.h"
#include "gameview/FaderSlots.h"
#include "gameview/GameplayState.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/MapDisplay.h"
#include "records/ProgressStore.h"
#include "shell/SDLApplication.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace play_probes;

// The map's three pictures as the window should show them at a pixel of
// the map: the route of a revealed leg over the glow over the map.
struct MapLook {
    MapLook(AssetManager* manager)
        : map(manager, String(JourneyRules::kMapImagePaths[0])),
          lines(manager, String(JourneyRules::kMapImagePaths[1])),
          glow(manager, String(JourneyRules::kMapImagePaths[2])) {}
    ProbeRgb expected(int x, int y, bool glowing, bool revealed) const {
        ProbeRgb colour = map.at(x, y);
        if (glowing) {
            colour = glow.over(x, y, colour);
        }
        if (revealed) {
            colour = lines.over(x, y, colour);
        }
        return colour;
    }
    PackageImage map;
    PackageImage lines;
    PackageImage glow;
};

// Within one leg's rectangle, where the glow is strong and the route does
// not cover it: how many of the spots read show the glow, and how many the
// map alone.
void readLeg(const HarnessFrame& frame, const MapLook& look, int left, int top, const Rect& leg,
             int* read, int* glowing, int* plain) {
    for (int y = static_cast<int>(leg.y1) + 1; y < static_cast<int>(leg.y2) - 1; y += 2) {
        for (int x = static_cast<int>(leg.x1) + 1; x < static_cast<int>(leg.x2) - 1; x += 2) {
            if (look.map.alphaAt(x, y) != 255 || look.glow.alphaAt(x, y) < 90 ||
                look.lines.alphaAt(x, y) != 0) {
                continue;
            }
            ++*read;
            const ProbeRgb got = pixel(frame, left + x, top + y);
            *glowing += probeNear(got, look.expected(x, y, true, false), 6) ? 1 : 0;
            *plain += probeNear(got, look.expected(x, y, false, false), 6) ? 1 : 0;
        }
    }
}

TEST(PlayJourney, TheMapBetweenTheThirdAndTheFourthLevel) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    const GameTypeKey key(0, 3, 2);
    int32_t* saved = ProgressStore::instance()->get(key, 0);
    saved[0] = 2;
    saved[1] = 5000;
    WindowHarnessOptions options;
    options.params.mode = GameModes::kJourney;
    options.params.difficulty = 2;
    options.params.continueGame = 1;
    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    Game* third = harness.game();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getScore(), 5000);
    EXPECT_EQ(third->getBoard()->getColumns(), 10) << "the third level's board";

    // Thinned to nothing: the level is won as a cleared board wins it.
    Board* board = third->getBoard();
    board->beginUpdate();
    for (int32_t r = 0; r < board->getStoredRows(); ++r) {
        for (int32_t c = 0; c < board->getColumns(); ++c) {
            board->removePiece(r, c);
        }
    }
    board->endUpdate();
    third->win();
    GameplayState& screen = harness.screen();
    ASSERT_TRUE(harness.runUntil([&] { return screen.getJourneyMap() != nullptr; }, 9000));
    MapDisplay* map = screen.getJourneyMap();
    EXPECT_EQ(map->getLegs(), 1);
    ASSERT_TRUE(harness.runUntil([map] { return map->getElapsed() >= 1500; }, 3000));
    ASSERT_LT(map->getElapsed(), 1900u);
    const HarnessFrame frame = harness.grabFrame();
    save(frame, "journey_map.png");
    {
        const MapLook look(harness.app().getAssetManager());
        ASSERT_TRUE(look.map.isLoaded() && look.lines.isLoaded() && look.glow.isLoaded());
        int left = 0;
        int top = 0;
        MapDisplay::cornerFor(800, 600, look.map.width(), look.map.height(), left, top);
        for (int32_t leg = 0; leg < MapDisplay::kLegCount; ++leg) {
            int read = 0;
            int glowing = 0;
            int plain = 0;
            readLeg(frame, look, left, top, MapDisplay::kLegRects[leg], &read, &glowing, &plain);
            std::printf("leg %d: %d spots, %d glowing, %d plain\n", leg + 1, read, glowing, plain);
            if (read < 10) {
                continue;
            }
            if (leg == 0) {
                EXPECT_GE(5 * glowing, 4 * read) << "the glow shows in the newest leg";
            } else {
                EXPECT_GE(5 * plain, 4 * read) << "leg " << leg + 1 << " is not travelled yet";
            }
        }
    }

    // A key release closes the map: level 4 on its own picture and track.
    harness.tapKey(SDLK_SPACE);
    harness.step();
    EXPECT_EQ(screen.getJourneyMap(), nullptr);
    ASSERT_TRUE(harness.runUntil(
        [&harness, third] {
            const Game* game = harness.game();
            return game != nullptr && game != third && game->isCannonReady();
        },
        6000));
    Game* fourth = harness.game();
    EXPECT_EQ(dynamic_cast<JourneyRules*>(screen.getRules())->getLevel(), 3);
    EXPECT_EQ(fourth->getBoard()->getColumns(), 13);
    EXPECT_GT(fourth->getScore(), 5000);
    EXPECT_STREQ(screen.getMusicPath().c_str(), "BGM/Kelmora's Catch Of The Day.ogg");
    AssetGroup* background = screen.getBackgroundGroup();
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->size(), 1u);
    EXPECT_STREQ(background->begin()->m_path.c_str(), "Images/journey/bg3.png");
    const ImageBackgroundLayer* shown = backgroundLayerAt(screen.getBoardView(), 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->getImage(), nullptr);
    EXPECT_EQ(shown->getImage(),
              harness.app().getAssetManager()->getImage(background->begin()->m_id));
    const HarnessFrame level4 = harness.grabFrame();
    save(level4, "journey_level4.png");
    {
        // Below the pieces the level's picture shows, not the blank one.
        const CellProbe probe(screen.getBoardView(), harness.app().getTheme(), kArtProbePieceX,
                              kArtProbePieceY);
        const ProbeRgb blank = probeScale(rgb(kArtProbeBlankBackground), 0.5f);
        int read = 0;
        int blankSpots = 0;
        for (int32_t c = 0; c < fourth->getBoard()->getColumns(); ++c) {
            int x = 0;
            int y = 0;
            if (probe.patchPoint(7, c, &x, &y)) {
                ++read;
                blankSpots += probeNear(pixel(level4, x, y), blank) ? 1 : 0;
            }
        }
        EXPECT_GT(read, 8);
        EXPECT_LT(blankSpots, read / 2);
    }
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

} // namespace
