// The fatal alert: what is installed is shown, and the process ends with 1
// whatever the function does; the saver set before runs first, once, and
// only on its own thread.

#include "core/FatalAlert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace {

void showOnStderr(const String& title, const String& text) {
    std::fprintf(stderr, "shown [%s] [%s]\n", title.c_str(), text.c_str());
}

TEST(FatalAlertDeathTest, TheInstalledAlertIsShownAndTheProcessStillExitsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setFatalAlertFunction(showOnStderr);
    EXPECT_EXIT(showFatalAlert("Title", "Text"), testing::ExitedWithCode(1),
                "shown \\[Title\\] \\[Text\\]");
    setFatalAlertFunction(nullptr);
    EXPECT_EXIT(showFatalAlert("Title", "Text"), testing::ExitedWithCode(1), "^Title: Text");
}

TEST(FatalAlertDeathTest, TheSaverRunsBeforeTheAlertOnceAndOnlyOnItsThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setFatalAlertFunction(showOnStderr);
    // The saver's own fatal error: no second save, and still the one exit.
    EXPECT_EXIT(
        {
            setFatalExitSaver([] {
                std::fprintf(stderr, "saved\n");
                showFatalAlert("Inside", "the saver");
            });
            showFatalAlert("Title", "Text");
        },
        testing::ExitedWithCode(1), "^saved\nshown \\[Inside\\] \\[the saver\\]\n$");
    // A saver set, then taken away.
    EXPECT_EXIT(
        {
            setFatalExitSaver([] { std::fprintf(stderr, "saved\n"); });
            setFatalExitSaver(nullptr);
            showFatalAlert("Title", "Text");
        },
        testing::ExitedWithCode(1), "^shown \\[Title\\] \\[Text\\]\n$");
    // Another thread's fatal error saves nothing: the files are not its own.
    EXPECT_EXIT(
        {
            setFatalExitSaver([] { std::fprintf(stderr, "saved\n"); });
            std::thread([] { showFatalAlert("Loader", "Text"); }).join();
        },
        testing::ExitedWithCode(1), "^shown \\[Loader\\] \\[Text\\]\n$");
    // runFatalExitSaver saves once for exits of another kind.
    EXPECT_EXIT(
        {
            setFatalExitSaver([] { std::fprintf(stderr, "saved\n"); });
            runFatalExitSaver();
            runFatalExitSaver();
            showFatalAlert("Title", "Text");
        },
        testing::ExitedWithCode(1), "^saved\nshown \\[Title\\] \\[Text\\]\n$");
    setFatalAlertFunction(nullptr);
}

} // namespace
