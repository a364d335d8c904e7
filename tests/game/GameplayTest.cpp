// Whole games: sounds by event, games destroyed while pieces still move, and
// a soak of auto-played games with the checks after every shot.

#include "assets/ThemeSlots.h"
#include "game/CollisionHandlers.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/GameRunner.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A plain board for the cases that need pieces in place but no particular match.
const std::vector<std::string> kRowOfThrees = {"3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3"};

// Calls the collision handler of the kind directly, so a landing happens at an exact cell without
// aiming or flight. The kind is the index into the handler table. What the handler writes through
// the score and danger pointers is dropped with these locals; the tests look only at sounds and at
// registered handlers.
void landAt(PictureGame& play, uint8_t kind, int32_t row, int32_t col) {
    int32_t score = 0, danger = 0;
    Vector3 pan(0, 0, 0);
    CollisionHandlerTable[kind](&score, &danger, play.services.get(), play.game.get(),
                                BloopDesc(kind, 0), row, col, &pan);
}

} // namespace

// Runs every action on two fresh games, one for each sound set, and looks for the expected slot
// among all the sounds played. Other cues may sound as well, so the order and the number of sounds
// are not checked.
TEST(GameSounds, EveryEventPlaysItsSlotInBothSets) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::function<void(PictureGame&)> action;
        int usual;
        int original;
    };
    const Case cases[] = {
        {"prefire", kRowOfThrees, [](PictureGame& p) { p.game->arm(); }, kSoundPrefire,
         kSoundPrefire},
        {"fire", kRowOfThrees, [](PictureGame& p) { p.game->fire(); }, kSoundFire, kSoundFireAlt},
        {"bounce",
         {},
         [](PictureGame& p) {
             p.game->aim(-10.0f);
             p.game->fire();
             // Drops the sounds of the shot itself. Otherwise the list would not be empty and the
             // loop below would end before the piece reached a wall.
             p.sounds()->clear();
             p.services->step(16);
             // Stops at the first sound in flight. The cap of 100 steps, 1600 ms, keeps a silent
             // flight from looping forever; the case then fails because the slot is not found.
             for (int i = 0; i < 100 && p.sounds()->getPlayed().empty(); ++i) {
                 p.services->step(16);
             }
         },
         kSoundBounce,
         kSoundBounceAlt},
        {"stick",
         {"3 . ."},
         [](PictureGame& p) { landAt(p, 4, 0, 1); },
         kSoundStick,
         kSoundStickAlt},
        {"transport",
         {"3 3 . 1"},
         [](PictureGame& p) { landAt(p, 3, 0, 2); },
         kSoundTransport,
         kSoundTransportAlt},
        {"short fanfare",
         {"3 3 . .", " . 1 . ."},
         [](PictureGame& p) { landAt(p, 3, 0, 2); },
         kSoundFanfareShort,
         kSoundFanfareShortAlt},
        {"full fanfare",
         {"3 3 . .", " . 1 1 .", ". 1 . ."},
         [](PictureGame& p) { landAt(p, 3, 0, 2); },
         kSoundFanfareFull,
         kSoundFanfareFullAlt},
        {"drill",
         {"3 . ."},
         [](PictureGame& p) {
             p.game->setDanger(8.0f);
             p.game->addDanger(1.0f);
         },
         kSoundDrill,
         kSoundDrillAlt},
        {"rowbuilder", kRowOfThrees, [](PictureGame& p) { landAt(p, 9, 1, 4); }, kSoundRowbuilder,
         kSoundRowbuilderAlt},
        {"gong",
         {"3 3 . 1"},
         [](PictureGame& p) {
             p.services->setGong(1 == 1);
             // Fired, so the loader holds the 1 and the cannon nothing.
             p.game->setNextPiece(BloopDesc(1, 0));
             p.game->fire();
             p.game->setNextPiece(BloopDesc(1, 0));
             // The 3 fills column 2 and completes the run with columns 0 and 1, while the 1 in
             // column 3 is of the same kind as the piece set as next.
             landAt(p, 3, 0, 2);
         },
         kSoundGong,
         kSoundGongAlt},
        {"loss", {"3 . ."}, [](PictureGame& p) { p.game->lose(); }, kSoundLoss, kSoundLossAlt},
        {"stone rumble",
         {"3 3 3"},
         [](PictureGame& p) { landAt(p, 10, 1, 1); },
         kSoundStoneRumble,
         kSoundStoneRumble},
        {"stone explosion",
         {"3 3 3"},
         [](PictureGame& p) {
             landAt(p, 10, 1, 1);
             // The landing has already played the rumble, which the case above checks, so only
             // what the stone plays during the next 900 ms counts here.
             p.sounds()->clear();
             p.run(900);
         },
         kSoundStoneExplode,
         kSoundStoneExplode},
    };
    for (const Case& c : cases) {
        for (const int32_t original : {0, 1}) {
            PictureGame play(c.picture, 2);
            // Has to come before the action, because most actions play their sounds during the
            // call itself.
            play.services->setOriginalSounds(original == 1);
            c.action(play);
            const int expected = original ? c.original : c.usual;
            bool found = false;
            for (const auto& sound : play.sounds()->getPlayed()) {
                found = found || sound.slot == expected;
                // Prefire and the two stone cues share one slot between the sets. For them this
                // check would reject the very slot that is expected, so it runs only where the
                // slots differ.
                if (original == 1 && c.usual != c.original) {
                    EXPECT_NE(sound.slot, c.usual) << c.name << ": the usual set with original on";
                }
                if (original == 0 && c.usual != c.original) {
                    EXPECT_NE(sound.slot, c.original) << c.name << ": the original set with it off";
                }
            }
            EXPECT_TRUE(found) << c.name << " (original " << original << ") played "
                               << play.sounds()->describe();
        }
    }
}

// Destroys a game while something is still moving and checks that it takes its update handlers
// along, since the services live on and would call them at the next step.
TEST(GameLifetime, DestroyedGameIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(PictureGame&)> action;
    };
    const Case cases[] = {
        {"mid-flight",
         [](PictureGame& p) {
             p.game->fire();
             p.run(100);
         }},
        {"mid-fall",
         [](PictureGame& p) {
             landAt(p, 3, 0, 2);
             p.run(100);
         }},
        {"mid-stone",
         [](PictureGame& p) {
             landAt(p, 10, 1, 4);
             p.run(300);
         }},
        {"mid-rowbuilder",
         [](PictureGame& p) {
             landAt(p, 9, 1, 4);
             p.run(100);
         }},
    };
    for (const Case& c : cases) {
        PictureGame play({"3 3 . 1 1 1", " . 4 . . . ."}, 2);
        c.action(play);
        // Proves that the action left something running. Without it a case that had already come
        // to rest would pass without testing anything.
        ASSERT_GT(play.services->getUpdateHandlerCount(), 0) << c.name;
        play.game.reset();
        EXPECT_EQ(play.services->getUpdateHandlerCount(), 0) << c.name;
        // Steps the services for 125 times 16 ms, two seconds, in which a callback left behind
        // would run into the destroyed game.
        for (int i = 0; i < 125; ++i) {
            play.services->step(16);
        }
    }
}

TEST(GameSoak, AutoPlayedGamesKeepEveryCheck) {
    int games = 0;
    int ended = 0;
    for (int32_t difficulty = 0; difficulty <= 4; ++difficulty) {
        for (const int32_t magic : {0, 100, 10000}) {
            for (uint32_t seed = 0; seed < 14; ++seed) {
                GameRunSetup setup;
                setup.params.difficulty = difficulty;
                // The factor keeps the numbers of different difficulties apart: seed 13 at
                // difficulty 4 gives 13 * 7919 + 4 = 102951. The three magic settings share the
                // same numbers.
                setup.params.seed = seed * 7919u + static_cast<uint32_t>(difficulty);
                setup.magicChance = magic;
                setup.stepMs = 33;
                GameRunner runner(setup);
                std::string error;
                ASSERT_TRUE(runner.runAuto(300, seed + 1, nullptr, &error))
                    << "difficulty " << difficulty << " magic " << magic << " seed "
                    << setup.params.seed << ": " << error;
                ++games;
                // A game that used up its shots without a win or a loss is no failure; it only
                // stays out of this count.
                ended += runner.isOver() ? 1 : 0;
                // The end sequences leave last: the tally after eight seconds.
                runner.wait(8100);
                ASSERT_EQ(runner.services().getUpdateHandlerCount(), 0);
                ASSERT_TRUE(runner.game()->getOffboardPieces().empty());
                ASSERT_EQ(runner.game()->getMoverCount(), 0);
            }
        }
    }
    // 5 difficulties, 3 magic settings and 14 seeds make 210. The check below then asks for at
    // least 106 finished games, so the soak cannot pass by stopping early.
    EXPECT_EQ(games, 210);
    EXPECT_GT(ended, games / 2) << "most auto games reach a win or a loss";
}
