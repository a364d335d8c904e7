// A paused game changes nothing: whatever play had running when the pause
// came (a shot in flight, a burst, the clock's danger, a spider's swap, the
// level's fade-in) stands behind the pause picture however long it stays,
// and goes on from where it stood once the player resumes. Headless, on the
// game screen as the main menu starts it.

#include "app/KeyCodes.h"
#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameEffects.h"
#include "game/GameMode.h"
#include "game/Spider.h"
#include "gameview/GameplayState.h"
#include "gameview/effects/ParticleEffects.h"
#include "gameview/effects/ParticleSystem.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Each table row goes through the same steps on a screen of its own: start something, pause,
// compare its text after every 16 ms step, resume, and wait for the row's wentOn. The pause is
// longer than the 3000 ms allowed after the resume, so a pause that let time through would have
// room to show the same progress. start has to leave its work unfinished, or wentOn is already
// true while paused.
constexpr uint32_t kPausedMs = 5000;

// Positions are rounded to two decimals, so a smaller drift can go unseen; with no piece off the
// board the text is empty.
std::string offboard(Game* game) {
    std::string text;
    for (const RefPtr<OffboardBloopDesc>& piece : game->getOffboardPieces()) {
        char line[64];
        std::snprintf(line, sizeof line, "(%.2f %.2f) ", piece->getPosition().x,
                      piece->getPosition().y);
        text += line;
    }
    return text;
}

// Null when the game's effects are of another kind or list no burst. The pointer is borrowed from
// that list, so callers fetch it anew for each look.
ParticleSystem* firstBurst(Game* game) {
    ParticleEffects* effects = dynamic_cast<ParticleEffects*>(game->getEffects());
    return effects != nullptr && !effects->getSystems().empty()
               ? effects->getSystems().front().get()
               : nullptr;
}

struct Case {
    const char* name;
    int32_t mode;
    // Starts what runs; the screen is past its fade-in unless it says no.
    bool playFirst;
    std::function<void(Screen&)> start;
    // What the player sees of it, as text.
    std::function<std::string(Screen&)> look;
    // It has gone on once play resumed.
    std::function<bool(Screen&)> wentOn;
};

TEST(PausedPlay, WhatRunsStandsStillUntilThePlayerResumes) {
    const Case cases[] = {
        {"a shot in flight", GameModes::kSingleGame, true,
         [](Screen& s) {
             s.game()->arm();
             s.game()->fire();
             // Only 32 ms pass before the pause, so the shot is still off the board when it comes.
             s.app.step(16);
             s.app.step(16);
         },
         [](Screen& s) {
             // The positions show the flight, the board and score a landing, and the elapsed time
             // a clock that kept running.
             return offboard(s.game()) + "| " + drawBoard(*s.game()->getBoard()) + " score " +
                    std::to_string(s.game()->getScore()) + " elapsed " +
                    std::to_string(s.game()->getElapsed());
         },
         [](Screen& s) { return s.game()->getOffboardPieces().empty(); }},
        {"a puff of a cleared piece", GameModes::kSingleGame, true,
         [](Screen& s) {
             s.app.m_theme->setImage(kImagePuff, 32, 32);
             s.game()->spawnTransport(BloopDesc(1, 0), Vector3(100, 100, 0));
             s.app.step(48);
         },
         [](Screen& s) {
             ParticleSystem* burst = firstBurst(s.game());
             return burst == nullptr
                        ? std::string("none")
                        : "emitted " + std::to_string(burst->getEmitted()) + " live " +
                              std::to_string(burst->getLiveCount()) + " | " + offboard(s.game());
         },
         [](Screen& s) {
             return firstBurst(s.game()) != nullptr && firstBurst(s.game())->isDone();
         }},
        {"the clock's danger", GameModes::kArmageddon, true, [](Screen& s) { s.app.step(500); },
         [](Screen& s) { return std::to_string(s.game()->getDanger()); },
         [](Screen& s) { return s.game()->getDanger() > 0.15f; }},
        {"a spider's swap", GameModes::kSpider, true,
         [](Screen& s) {
             s.app.queueKeyDown(KeyCodes::kRight);
             s.app.step(16);
             // 200 ms lie between the move key and the swap key; two short steps then follow, so
             // that the pause finds the spider busy.
             s.app.step(200);
             s.app.queueKeyDown(KeyCodes::kSpace);
             s.app.step(16);
             s.app.step(16);
         },
         [](Screen& s) {
             Spider* spider = s.state->getSpider();
             return std::to_string(spider->getProgress()) + (spider->isBusy() ? " busy" : " idle");
         },
         [](Screen& s) { return !s.state->getSpider()->isBusy(); }},
        {"the level's fade-in", GameModes::kSingleGame, false, [](Screen& s) { s.app.step(100); },
         [](Screen& s) { return std::string(s.game()->isStarted() ? "started" : "fading"); },
         [](Screen& s) { return s.game()->isStarted(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        screen.params.mode = c.mode;
        screen.open();
        // The fade-in row skips play, which would carry the screen past the very thing it tests.
        if (c.playFirst) {
            screen.play();
        }
        c.start(screen);
        screen.state->pause();
        // Read after pause(), so a change made by pausing itself does not count as movement during
        // the pause.
        const std::string paused = c.look(screen);
        std::string seen = paused;
        uint32_t t = 0;
        // Stops at the first difference with t already moved on, so a change in the first step
        // reports 16 ms. Undisturbed, it runs 313 steps, 5008 ms in all.
        for (; t < kPausedMs && seen == paused; t += 16) {
            screen.app.step(16);
            seen = c.look(screen);
        }
        EXPECT_EQ(seen, paused) << "changed " << t << " ms into the pause";
        // Also catches progress that the text does not show.
        EXPECT_FALSE(c.wentOn(screen));
        screen.state->resume();
        EXPECT_TRUE(screen.stepUntil([&] { return c.wentOn(screen); }, 3000))
            << "it went on after the resume";
        screen.close();
    }
}

} // namespace
