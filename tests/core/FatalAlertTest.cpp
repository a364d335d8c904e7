// The fatal alert: what is installed is shown, and the process ends with 1
// whatever the function does.

#include "core/FatalAlert.h"

#include <gtest/gtest.h>

#include <cstdio>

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

} // namespace
