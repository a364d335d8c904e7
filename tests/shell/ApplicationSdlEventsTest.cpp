// The real event source: SDL's own queue under the dummy video driver,
// filled with SDL_PushEvent, translated by the application.

#include <gtest/gtest.h>

#include "shell/Clock.h"
#include "shell/EventSource.h"
#include "tests/support/AppHarness.h"

namespace {

TEST(ApplicationSdlEvents, SdlsQueueIsTranslatedAndDrained) {
    SdlClock clock;
    SdlEventSource events;
    FakePlatform platform;
    SDLApplication::Seams seams;
    seams.clock = &clock;
    seams.events = &events;
    seams.platform = &platform;
    seams.graphics = [](VideoHost*, const String&, int w, int h, bool) {
        return new RecordingGraphics(w, h);
    };
    SDLApplication app(0, nullptr, "Bloopland", 800, 600, false, seams);
    // The queue exists once video does; the renderer here opens none.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();

    Log log;
    RefPtr<LoggingInput> handler = make<LoggingInput>(log, "h");
    app.addInputHandler(handler.get());

    SDL_Event key = ScriptedEventSource::keyDown(SDLK_o, 0, 0x151);
    SDL_Event press = ScriptedEventSource::button(true, SDL_BUTTON_RIGHT);
    SDL_Event move = ScriptedEventSource::motion(10, 20, 1, 2);
    SDL_Event quit = ScriptedEventSource::quit();
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    ASSERT_EQ(SDL_PushEvent(&press), 0);
    ASSERT_EQ(SDL_PushEvent(&move), 0);
    ASSERT_EQ(SDL_PushEvent(&quit), 0);

    const uint32_t before = app.getTicks();
    app.run();

    EXPECT_EQ(log, (Log{"h down 111 0 0", "h press 2 0", "h move 10 20 1 2"}));
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);
    // The ticks run without any audio or timer subsystem.
    EXPECT_GE(app.getTicks() - before, 1u);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
