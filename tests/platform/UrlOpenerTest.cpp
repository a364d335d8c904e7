// Web links: only http and https addresses go out, each as exactly one
// argument of xdg-open started without a shell, with the environment the
// program was started with; the window is iconified only once the helper has
// brought a browser up (exited with 0, or still running after a second),
// never when it failed, and finished helpers are collected.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/UrlOpener.h"
#include "platform/X11Platform.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFile.h"

namespace {

// An X11Platform whose iconify is only counted and whose clock is the test's.
class CountingPlatform : public X11Platform {
public:
    void hideApplication() override { ++hides; }
    int hides = 0;
    uint32_t now = 5000;

protected:
    uint32_t clockMs() override { return now; }
};

// A folder on PATH alone, holding a fake xdg-open that writes its arguments
// one per line to a file, then runs the given shell lines (its exit status is
// theirs), or holding nothing. The fake's shell has builtins only: PATH holds
// nothing else.
class FakeOpener {
public:
    explicit FakeOpener(bool present, const std::string& then = "exit 0")
        : m_scratch("opener"), m_folder(m_scratch.path()) {
        m_record = m_folder + "/argv.txt";
        m_fifo = m_folder + "/hold";
        mkfifo(m_fifo.c_str(), 0600);
        if (present) {
            const std::string script = m_folder + "/xdg-open";
            std::ofstream out(script);
            out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_record
                << "'\n"
                << then << "\n";
            out.close();
            chmod(script.c_str(), 0755);
        }
        const char* old = std::getenv("PATH");
        m_oldPath = old != nullptr ? old : "";
        // The shell the fake runs in is found by its absolute path.
        setenv("PATH", m_folder.c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", m_oldPath.c_str(), 1); }
    // A pipe the fake may wait on ("read x < $hold").
    const std::string& fifo() const { return m_fifo; }
    // Lets a fake waiting on the pipe go on.
    void release() {
        const int fd = open(m_fifo.c_str(), O_WRONLY);
        if (fd >= 0) {
            EXPECT_EQ(write(fd, "\n", 1), 1);
            close(fd);
        }
    }
    // Runs the platform's frames, its clock standing still, until the helper
    // has finished and been collected; its argv, one per line.
    std::string finish(CountingPlatform& platform) {
        for (int i = 0; i < 500 && pendingUrlOpeners() > 0; ++i) {
            platform.frame();
            usleep(10000);
        }
        std::ifstream in(m_record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    ScratchFolder m_scratch;
    std::string m_folder;
    std::string m_record;
    std::string m_fifo;
    std::string m_oldPath;
};

bool anyChildLeft() {
    int status = 0;
    return !(waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD);
}

} // namespace

TEST(OpenUrl, AddressesArriveAsExactlyOneArgument) {
    const char* const urls[] = {
        "https://example.org/a b",
        "http://example.org/?q='quoted' \"and\" more",
        "https://example.org/$(touch /tmp/bloop-pwned)",
        "HTTPS://example.org/;rm -rf ~",
    };
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        FakeOpener opener(true);
        CountingPlatform platform;
        platform.openUrl(url);
        EXPECT_EQ(std::string(url) + "\n", opener.finish(platform));
        EXPECT_EQ(1, platform.hides) << "hidden behind the browser";
        EXPECT_FALSE(anyChildLeft()) << "the helper was collected";
    }
    struct stat info;
    EXPECT_NE(0, stat("/tmp/bloop-pwned", &info)) << "no shell ran the address";
}

TEST(OpenUrl, OnlyAHelperThatBroughtABrowserUpHidesTheGame) {
    const struct {
        const char* what;
        const char* then;
        int hides;
    } cases[] = {
        {"exits with 0", "exit 0", 1},
        {"fails (no browser set up)", "exit 3", 0},
        {"killed by a signal", "kill -KILL $$", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpener opener(true, c.then);
        CountingPlatform platform;
        platform.openUrl("https://example.org/");
        EXPECT_EQ(0, platform.hides) << "nothing hides before the helper is judged";
        EXPECT_EQ("https://example.org/\n", opener.finish(platform));
        EXPECT_EQ(0, pendingUrlOpeners());
        // Long after, nothing is left to judge.
        platform.now += 10 * kUrlOpenerPatienceMs;
        platform.frame();
        EXPECT_EQ(c.hides, platform.hides);
    }
}

TEST(OpenUrl, AHelperStillRunningAfterASecondHidesTheGameOnce) {
    FakeOpener opener(true, "read line < \"${0%/*}/hold\"; exit 0");
    CountingPlatform platform;
    platform.openUrl("https://example.org/");
    platform.now += kUrlOpenerPatienceMs - 1;
    platform.frame();
    EXPECT_EQ(0, platform.hides) << "not yet";
    EXPECT_EQ(1, pendingUrlOpeners());
    platform.now += 1;
    platform.frame();
    EXPECT_EQ(1, platform.hides) << "the browser runs in front";
    platform.now += kUrlOpenerPatienceMs;
    platform.frame();
    opener.release();
    opener.finish(platform);
    EXPECT_EQ(1, platform.hides) << "its end with 0 hides nothing more";
    EXPECT_FALSE(anyChildLeft());
}

TEST(OpenUrl, TheHelperGetsTheEnvironmentTheProgramStartedWith) {
    const ChildResult result = runInChild([](std::string& answer) {
        FakeOpener opener(true, "printf '%s|%s' \"$BLOOP_KEPT\" \"$BLOOP_LATER\" > \"$0.env\"");
        setenv("BLOOP_KEPT", "start", 1);
        unsetenv("BLOOP_LATER");
        keepStartEnvironment();
        // What the program sets for itself afterwards stays its own.
        setenv("BLOOP_KEPT", "changed", 1);
        setenv("BLOOP_LATER", "set", 1);
        keepStartEnvironment();
        CountingPlatform platform;
        platform.openUrl("https://example.org/");
        opener.finish(platform);
        char* const path = std::getenv("PATH");
        std::ifstream in(std::string(path) + "/xdg-open.env");
        std::getline(in, answer);
        return 0;
    });
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.answer, "start|");
}

TEST(OpenUrl, OtherSchemesAndOptionsAreRefused) {
    FakeOpener opener(true);
    CountingPlatform platform;
    for (const char* url : {"file:///etc/passwd", "-h", "javascript:x", "", "http://",
                            "ftp://example.org", "https://example.org/\nsecond line"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(isOpenableUrl(url));
        platform.openUrl(url);
    }
    platform.frame();
    EXPECT_EQ(0, platform.hides);
    EXPECT_EQ(0, pendingUrlOpeners());
    EXPECT_EQ("", opener.finish(platform)) << "nothing was started";
}

TEST(OpenUrl, WithoutTheHelperNothingHidesAndNoChildIsLeft) {
    FakeOpener opener(false);
    CountingPlatform platform;
    platform.openUrl("https://example.org/");
    platform.now += 10 * kUrlOpenerPatienceMs;
    platform.frame();
    EXPECT_EQ(0, platform.hides);
    EXPECT_EQ(0, pendingUrlOpeners());
    EXPECT_FALSE(anyChildLeft());
}
