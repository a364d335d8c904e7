// The support folder: which environment gives which path, and what is made
// on disk, each case in a child process because the folder is computed once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SupportFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFile.h"

namespace {

TEST(SupportFolder, TheRuleTakesXdgThenHomeThenThePasswordEntry) {
    const struct {
        const char* xdg;
        const char* home;
        const char* passwd;
        const char* expected;
    } cases[] = {
        {"/data", "/home/a", "/home/p", "/data/bloopland/"},
        {"/data/", "/home/a", nullptr, "/data/bloopland/"},
        // Relative or empty XDG_DATA_HOME is ignored.
        {"data", "/home/a", nullptr, "/home/a/.local/share/bloopland/"},
        {"", "/home/a/", nullptr, "/home/a/.local/share/bloopland/"},
        {nullptr, "/home/a", "/home/p", "/home/a/.local/share/bloopland/"},
        {nullptr, "", "/home/p", "/home/p/.local/share/bloopland/"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/bloopland/"},
        // No home at all: no folder, never "/" or the working directory.
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
        {"relative", nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(null)") + " " + (c.home ? c.home : "(null)"));
        EXPECT_STREQ(computeSupportFolder(c.xdg, c.home, c.passwd).c_str(), c.expected);
    }
}

// Runs getSupportFolder in a child with the environment set as given (null:
// unset) and returns what it answered.
std::string folderInChild(const char* xdg, const char* home) {
    const ChildResult result = runInChild([xdg, home](std::string& answer) {
        xdg != nullptr ? setenv("XDG_DATA_HOME", xdg, 1) : unsetenv("XDG_DATA_HOME");
        home != nullptr ? setenv("HOME", home, 1) : unsetenv("HOME");
        const String folder = getSupportFolder();
        // Computed once: a changed environment changes nothing.
        setenv("XDG_DATA_HOME", "/elsewhere", 1);
        const String again = getSupportFolder();
        answer = folder == again ? folder.c_str() : "changed";
        return 0;
    });
    return result.exited && result.status == 0 ? result.answer : "child failed";
}

bool isFolderWithMode(const std::string& path, mode_t mode) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777) == mode;
}

TEST(SupportFolder, IsCreatedWithItsParentsPrivately) {
    const ScratchFolder scratch("support");
    const std::string root = scratch.path();
    ASSERT_FALSE(root.empty());
    const std::string xdg = root + "/deep/er/data";
    EXPECT_EQ(folderInChild(xdg.c_str(), "/nonexistent"), xdg + "/bloopland/");
    EXPECT_TRUE(isFolderWithMode(xdg + "/bloopland", 0700));
    EXPECT_TRUE(isFolderWithMode(xdg, 0700));

    // Present already: kept as it is.
    EXPECT_EQ(folderInChild(xdg.c_str(), nullptr), xdg + "/bloopland/");

    const std::string home = root + "/home";
    mkdir(home.c_str(), 0755);
    EXPECT_EQ(folderInChild("relative/dir", home.c_str()), home + "/.local/share/bloopland/");
    EXPECT_TRUE(isFolderWithMode(home + "/.local/share/bloopland", 0700));
}

TEST(SupportFolder, AFileInItsPlaceIsNotAnError) {
    const ScratchFolder scratch("support");
    const std::string root = scratch.path();
    ASSERT_FALSE(root.empty());
    std::ofstream(root + "/bloopland") << "in the way";
    EXPECT_EQ(folderInChild(root.c_str(), nullptr), root + "/bloopland/");
    // A writer then fails quietly: the name is not a folder.
    std::ofstream out(root + "/bloopland/PrefSaver.dat");
    EXPECT_FALSE(out.good());
}

TEST(SupportFolder, CreateFolderReportsWhatItMade) {
    const ScratchFolder scratch("support");
    const std::string root = scratch.path();
    EXPECT_TRUE(createFolderWithParents((root + "/a/b/c/").c_str(), 0700));
    EXPECT_TRUE(createFolderWithParents((root + "/a/b/c").c_str(), 0700));
    std::ofstream(root + "/file") << "x";
    EXPECT_FALSE(createFolderWithParents((root + "/file/sub").c_str(), 0700));
    EXPECT_FALSE(createFolderWithParents("", 0700));
}

} // namespace
