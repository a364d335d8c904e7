// What stands in a player file's place: a file the player cannot read is left alone for the
// whole run and named once on the terminal, a folder, a FIFO or a socket there (or at the end
// of its links) is named once and never replaced, and a symbolic link keeps its link while its
// target takes the save. Every record file goes through its own load
// and save, twice, as the game's start and its saves would.
#include "records/HighScoreTable.h"
#include "records/MenuChoices.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "shell/WindowState.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/RecordsFakeApplication.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace records_test;

namespace {

// One record file: its name, a file the game would have written, and a start-of-run load and
// an end-of-run save of it from the folder. Each save returns what the file's save returned.
struct RecordFile {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<void(const String&)> load;
    std::function<bool(const String&)> save;
};

std::vector<RecordFile> recordFiles(RecordsFakeApplication& app) {
    HighScoreTable scores;
    scores.getList(GameTypeKey(0, 0, 2)).insert(String("Ann"), 500, false, true);
    ProfileList profiles;
    profiles.add(new Profile(String("Ann"), 3, 10, 4));
    ProgressStore progress;
    progress.get(GameTypeKey(0, 3, 2), 0)[0] = 1;
    app.m_viewportWidth = 1040.0f;
    app.m_viewportHeight = 780.0f;
    return {
        {"HighScores.dat", serializeHighScores(scores),
         [](const String& folder) {
             HighScoreTable table;
             loadHighScores(table, folder);
         },
         [](const String& folder) { return saveHighScores(HighScoreTable(), folder); }},
        {"Profiles.dat", serializeProfiles(profiles),
         [](const String& folder) {
             ProfileList list;
             loadProfiles(list, folder);
         },
         [](const String& folder) {
             ProfileList list;
             createDefaultProfiles(list);
             return saveProfiles(list, folder);
         }},
        {"Progress.dat", serializeProgress(progress),
         [](const String& folder) {
             ProgressStore store;
             loadProgress(store, folder);
         },
         [](const String& folder) { return saveProgress(ProgressStore(), folder); }},
        {"Menu.dat", serializeMenuChoices(MenuChoices{1, 2, 3}),
         [](const String& folder) {
             MenuChoices choices;
             readMenuChoices(choices, folder);
         },
         [](const String& folder) { return writeMenuChoices(MenuChoices(), folder); }},
        {"FullScreen.dat", serializeFullScreen(false),
         [](const String& folder) { loadFullScreen(folder); },
         [&app](const String& folder) { return saveFullScreen(&app, folder); }},
        {"WindowState.dat", serializeWindowState(WindowStateRecord{10, 20, 900, 700}),
         [&app](const String& folder) { loadWindowState(&app, folder); },
         [&app](const String& folder) { return saveWindowState(&app, folder); }},
    };
}

std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

int countLines(const std::string& text, const std::string& needle) {
    int count = 0;
    size_t from = 0;
    while (true) {
        const size_t at = text.find('\n', from);
        if (at == std::string::npos) {
            return count;
        }
        if (text.substr(from, at - from).find(needle) != std::string::npos) {
            ++count;
        }
        from = at + 1;
    }
}

// The ids an unprivileged child takes when the tests run as root: the "nobody" account.
bool dropToNobody(std::string& why) {
    if (::getuid() != 0) {
        return true;
    }
    const struct passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
        why = "cannot take the ids of nobody";
        return false;
    }
    return true;
}

TEST(PlayerFilePlaceTest, AFileThePlayerCannotReadIsLeftAloneAllRunAndNamedOnce) {
    // In /tmp: the child runs as nobody, who could not reach a scratch folder below a checkout
    // kept private to its owner (mktemp -d makes it 0700).
    ScratchFolder temp("records", ScratchFolder::Root::kTmp);
    ASSERT_EQ(::chmod(temp.file("").c_str(), 0777), 0);
    RecordsFakeApplication app;
    const std::vector<RecordFile> files = recordFiles(app);
    for (const RecordFile& file : files) {
        writeBytes(temp.file(file.name), file.bytes);
        ASSERT_EQ(::chmod(temp.file(file.name).c_str(), 0), 0);
    }
    const std::string terminal = temp.file("terminal.txt");
    writeBytes(terminal, {});
    ASSERT_EQ(::chmod(terminal.c_str(), 0666), 0);

    // The child runs as a player: for root the permissions would not bind, so it takes the ids
    // of nobody first. It tells what it saw through its exit status: 0 when no save claimed to
    // have written, 1 + the file's index for the first that did, 77 when it could not drop root.
    const ChildResult child = runInChild([&](std::string& why) {
        if (!dropToNobody(why)) {
            return 77;
        }
        const int fd = ::open(terminal.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0 || ::dup2(fd, 2) < 0) {
            return 78;
        }
        const String folder = temp.folder();
        for (size_t i = 0; i < files.size(); ++i) {
            for (int pass = 0; pass < 2; ++pass) {
                files[i].load(folder);
                if (files[i].save(folder)) {
                    return 1 + static_cast<int>(i);
                }
            }
        }
        return 0;
    });
    ASSERT_TRUE(child.exited) << child.answer;
    if (child.status == 77) {
        GTEST_SKIP() << "running as root and " << child.answer
                     << ", so the file's permissions would not bind";
    }
    ASSERT_NE(child.status, 78) << "the child could not open its terminal file";
    EXPECT_EQ(child.status, 0) << files[size_t(child.status) - 1].name << " reported a save";

    const std::string said = readText(terminal);
    for (const RecordFile& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_EQ(::chmod(temp.file(file.name).c_str(), 0600), 0);
        EXPECT_EQ(readBytes(temp.file(file.name)), file.bytes) << "saved over";
        EXPECT_FALSE(hasTemporaries(temp.file(file.name)));
        EXPECT_FALSE(exists(temp.file(file.name) + ".bad"));
        EXPECT_EQ(countLines(said, temp.file(file.name) + " ("), 1) << said;
    }
    EXPECT_EQ(countLines(said, "cannot read"), static_cast<int>(files.size())) << said;
}

TEST(PlayerFilePlaceTest, AFolderInAFilesPlaceIsNamedOnceAndNothingIsSavedThere) {
    ScratchFolder temp;
    RecordsFakeApplication app;
    const std::vector<RecordFile> files = recordFiles(app);
    for (const RecordFile& file : files) {
        ASSERT_EQ(::mkdir(temp.file(file.name).c_str(), 0700), 0);
    }
    // A folder where a file has never been read is found by the save itself.
    const String folder = temp.folder();
    testing::internal::CaptureStderr();
    for (const RecordFile& file : files) {
        EXPECT_FALSE(file.save(folder)) << file.name;
        for (int pass = 0; pass < 2; ++pass) {
            file.load(folder);
            EXPECT_FALSE(file.save(folder)) << file.name;
        }
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (const RecordFile& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(countLines(said, temp.file(file.name) + " is a folder"), 1) << said;
        struct stat info;
        ASSERT_EQ(::stat(temp.file(file.name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_FALSE(hasTemporaries(temp.file(file.name)));
    }
}

TEST(PlayerFilePlaceTest, APlayerFileThatIsALinkKeepsItsLinkAndItsTargetTakesTheSave) {
    ScratchFolder temp;
    ScratchFolder elsewhere;
    RecordsFakeApplication app;
    for (const RecordFile& file : recordFiles(app)) {
        SCOPED_TRACE(file.name);
        const std::string target = elsewhere.file(file.name);
        writeBytes(target, file.bytes);
        ASSERT_EQ(::symlink(target.c_str(), temp.file(file.name).c_str()), 0);
        file.load(temp.folder());
        ASSERT_TRUE(file.save(temp.folder()));
        struct stat info;
        ASSERT_EQ(::lstat(temp.file(file.name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
        EXPECT_FALSE(readBytes(target).empty());
        EXPECT_FALSE(hasTemporaries(temp.file(file.name)));
        EXPECT_FALSE(hasTemporaries(target));
    }
}

// A node made in the scratch folder: a FIFO or a bound local socket (kept open by the test).
struct Node {
    const char* kind;
    bool socket;
};

bool makeNode(const Node& node, const std::string& path, std::vector<int>& sockets) {
    if (!node.socket) {
        return ::mkfifo(path.c_str(), 0600) == 0;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        return false;
    }
    sockets.push_back(fd);
    std::copy(path.begin(), path.end(), address.sun_path);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TEST(PlayerFilePlaceTest, AFifoOrASocketInAFilesPlaceOrAtItsLinksEndIsNeverReplaced) {
    const struct {
        const char* what;
        Node node;
        int links;   // 0: the node is in the file's place; else a chain of links to it
        bool loaded; // the start-of-run load met it before the first save
        const char* said;
    } cases[] = {
        {"a FIFO in the file's place", {"FIFO", false}, 0, true, " is a FIFO"},
        {"a FIFO that was not there at the load", {"FIFO", false}, 0, false, " is a FIFO"},
        {"a link to a FIFO", {"FIFO", false}, 1, true, " leads to a FIFO"},
        {"two links to a FIFO, made after the load", {"FIFO", false}, 2, false, " leads to a FIFO"},
        {"a link to a socket", {"socket", true}, 1, true, " leads to a socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder temp;
        // Where the nodes are: a socket is bound by its path.
        ScratchFolder elsewhere("elsewhere", ScratchFolder::Root::kTmp);
        RecordsFakeApplication app;
        const std::vector<RecordFile> files = recordFiles(app);
        std::vector<int> sockets;
        std::vector<std::string> nodes;
        const auto place = [&](const RecordFile& file) {
            const std::string node =
                c.links == 0 ? temp.file(file.name) : elsewhere.file(std::string(file.name) + ".n");
            ASSERT_TRUE(makeNode(c.node, node, sockets)) << node;
            nodes.push_back(node);
            std::string to = node;
            for (int link = c.links; link > 0; --link) {
                const std::string from =
                    link == 1
                        ? temp.file(file.name)
                        : elsewhere.file(std::string(file.name) + ".hop" + std::to_string(link));
                ASSERT_EQ(::symlink(to.c_str(), from.c_str()), 0);
                to = from;
            }
        };
        testing::internal::CaptureStderr();
        for (const RecordFile& file : files) {
            if (c.loaded) {
                place(file);
            }
            file.load(temp.folder());
            if (!c.loaded) {
                place(file);
            }
            for (int save = 0; save < 2; ++save) {
                errno = 0;
                EXPECT_FALSE(file.save(temp.folder())) << file.name;
                EXPECT_NE(errno, 0) << file.name;
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        for (int fd : sockets) {
            ::close(fd);
        }
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].name);
            struct stat info;
            ASSERT_EQ(::lstat(nodes[i].c_str(), &info), 0);
            EXPECT_TRUE(c.node.socket ? S_ISSOCK(info.st_mode) : S_ISFIFO(info.st_mode))
                << "the " << c.node.kind << " was replaced";
            ASSERT_EQ(::lstat(temp.file(files[i].name).c_str(), &info), 0);
            EXPECT_EQ(S_ISLNK(info.st_mode), c.links > 0);
            EXPECT_EQ(countLines(said, temp.file(files[i].name) + c.said), 1) << said;
            EXPECT_FALSE(hasTemporaries(nodes[i]));
            EXPECT_FALSE(hasTemporaries(temp.file(files[i].name)));
        }
    }
}

} // namespace
