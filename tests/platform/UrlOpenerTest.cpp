// Web links: only http and https addresses go out, each as exactly one
// argument of xdg-open started without a shell; the window is iconified only
// when the helper started, and finished helpers are collected.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/UrlOpener.h"
#include "platform/X11Platform.h"

namespace {

// An X11Platform whose iconify is only counted.
class CountingPlatform : public X11Platform {
public:
    void hideApplication() override { ++hides; }
    int hides = 0;
};

// A folder on PATH alone, holding a fake xdg-open that writes its arguments
// one per line to a file, or holding nothing.
class FakeOpener {
public:
    explicit FakeOpener(bool present) {
        char pattern[] = "/tmp/bloop-opener-XXXXXX";
        m_folder = mkdtemp(pattern);
        m_record = m_folder + "/argv.txt";
        if (present) {
            const std::string script = m_folder + "/xdg-open";
            std::ofstream out(script);
            // Builtins only: PATH holds nothing else.
            out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_record
                << "'\n";
            out.close();
            chmod(script.c_str(), 0755);
        }
        const char* old = std::getenv("PATH");
        m_oldPath = old != nullptr ? old : "";
        // The shell the fake runs in is found by its absolute path.
        setenv("PATH", m_folder.c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", m_oldPath.c_str(), 1);
        const std::string command = "rm -rf '" + m_folder + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", m_folder.c_str());
        }
    }
    // Waits for the helper to finish and be collected; its argv, one per line.
    std::string arguments() {
        for (int i = 0; i < 500 && pendingUrlOpeners() > 0; ++i) {
            reapUrlOpeners();
            usleep(10000);
        }
        std::ifstream in(m_record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_folder;
    std::string m_record;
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
        EXPECT_EQ(std::string(url) + "\n", opener.arguments());
        EXPECT_EQ(1, platform.hides) << "hidden behind the browser";
        EXPECT_FALSE(anyChildLeft()) << "the helper was collected";
    }
    struct stat info;
    EXPECT_NE(0, stat("/tmp/bloop-pwned", &info)) << "no shell ran the address";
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
    EXPECT_EQ(0, platform.hides);
    EXPECT_EQ(0, pendingUrlOpeners());
    EXPECT_EQ("", opener.arguments()) << "nothing was started";
}

TEST(OpenUrl, WithoutTheHelperNothingHidesAndNoChildIsLeft) {
    FakeOpener opener(false);
    CountingPlatform platform;
    platform.openUrl("https://example.org/");
    platform.frame();
    EXPECT_EQ(0, platform.hides);
    EXPECT_EQ(0, pendingUrlOpeners());
    EXPECT_FALSE(anyChildLeft());
}
