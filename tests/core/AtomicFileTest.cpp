#include "core/AtomicFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/Temporaries.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;
typedef std::vector<std::string> Names;

using test_files::temporariesBeside;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_scratch.path().empty());
        m_folder = m_scratch.path();
        m_path = m_folder + "/Profiles.dat";
    }
    Bytes contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& path) const {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }
    String path() const { return String(m_path.c_str()); }

    ScratchFolder m_scratch{"atomic"};
    std::string m_folder;
    std::string m_path;
};

TEST_F(AtomicFileTest, WritesAndReplacesWithoutLeavingTheTemporary) {
    const Bytes first{'B', 'P', 'R', '0', 1, 2, 3};
    ASSERT_TRUE(writeFileAtomically(path(), first));
    EXPECT_EQ(contents(m_path), first);
    EXPECT_EQ(temporariesBeside(m_path), Names());

    const Bytes second{'B', 'P', 'R', '0'};
    ASSERT_TRUE(writeFileAtomically(path(), second));
    EXPECT_EQ(contents(m_path), second);

    ASSERT_TRUE(writeFileAtomically(path(), Bytes()));
    EXPECT_TRUE(contents(m_path).empty());
    EXPECT_EQ(temporariesBeside(m_path), Names());
}

TEST_F(AtomicFileTest, FailsWhereNothingCanBeWritten) {
    EXPECT_FALSE(writeFileAtomically(String((m_folder + "/missing/x.dat").c_str()), Bytes{1}));
    EXPECT_FALSE(writeFileAtomically(String(), Bytes{1}));

    // A folder in the file's place is refused before anything is made.
    const std::string folder = m_path + ".dir";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(writeFileAtomically(String(folder.c_str()), Bytes{1, 2}));
    EXPECT_EQ(temporariesBeside(folder), Names());
}

TEST_F(AtomicFileTest, OnlyAFileOrNothingIsReplacedAndTheFailureSaysWhy) {
    // Each stands at the end of a link from the file's place, or in it, and stays what it was.
    const std::string fifo = m_folder + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = m_path + ".dir";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const struct {
        const char* what;
        std::string path;
        std::string link; // made to point at target, when not empty
        SaveTarget target;
        int error;
    } cases[] = {
        {"a FIFO", fifo, "", SaveTarget::Fifo, EEXIST},
        {"a link to a FIFO", m_path, fifo, SaveTarget::Fifo, EEXIST},
        {"a link to a folder", m_path, folder, SaveTarget::Folder, EISDIR},
        {"below a missing folder", m_folder + "/missing/x.dat", "", SaveTarget::Nothing, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.link.empty()) {
            ASSERT_EQ(symlink(c.link.c_str(), c.path.c_str()), 0);
        }
        EXPECT_EQ(inspectSaveTarget(String(c.path.c_str())), c.target);
        errno = 0;
        EXPECT_FALSE(writeFileAtomically(String(c.path.c_str()), Bytes{1, 2}));
        EXPECT_EQ(errno, c.error) << std::strerror(errno);
        struct stat info;
        ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(temporariesBeside(fifo), Names());
        EXPECT_EQ(temporariesBeside(folder), Names());
        if (!c.link.empty()) {
            unlink(c.path.c_str());
        }
    }
    EXPECT_EQ(inspectSaveTarget(path()), SaveTarget::Nothing);
    ASSERT_TRUE(writeFileAtomically(path(), Bytes{1}));
    EXPECT_EQ(inspectSaveTarget(path()), SaveTarget::RegularFile);
    unlink(fifo.c_str());
}

TEST_F(AtomicFileTest, ALeftoverTemporaryNeitherBlocksTheSaveNorIsTouched) {
    // What a crash, an older version or another writer left at the old fixed name: a FIFO
    // would block an open for ever, a link would carry the bytes to whatever it names, and a
    // folder could not be removed at all. None is this save's to take away.
    const std::string fifo = m_folder + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string leftover = m_path + ".tmp";
    enum Kind { Fifo, LinkToFifo, Folder, File };
    const struct {
        const char* what;
        Kind kind;
    } cases[] = {{"a FIFO", Fifo},
                 {"a link to a FIFO", LinkToFifo},
                 {"a folder with a file in it", Folder},
                 {"a file", File}};
    uint8_t round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.kind) {
        case Fifo:
            ASSERT_EQ(mkfifo(leftover.c_str(), 0600), 0);
            break;
        case LinkToFifo:
            ASSERT_EQ(symlink(fifo.c_str(), leftover.c_str()), 0);
            break;
        case Folder:
            ASSERT_EQ(mkdir(leftover.c_str(), 0700), 0);
            std::ofstream(leftover + "/inside") << "kept";
            break;
        case File:
            std::ofstream(leftover) << "half";
            break;
        }
        ++round;
        ASSERT_TRUE(writeFileAtomically(path(), Bytes{7, round})) << std::strerror(errno);
        EXPECT_EQ(contents(m_path), (Bytes{7, round}));
        EXPECT_EQ(temporariesBeside(m_path), Names{"Profiles.dat.tmp"});
        struct stat info;
        ASSERT_EQ(lstat(leftover.c_str(), &info), 0);
        switch (c.kind) {
        case Fifo:
            EXPECT_TRUE(S_ISFIFO(info.st_mode));
            break;
        case LinkToFifo:
            EXPECT_TRUE(S_ISLNK(info.st_mode));
            break;
        case Folder:
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(contents(leftover + "/inside"), (Bytes{'k', 'e', 'p', 't'}));
            break;
        case File:
            EXPECT_EQ(contents(leftover), (Bytes{'h', 'a', 'l', 'f'}));
            break;
        }
        ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the link's FIFO was replaced";
        std::error_code ignored;
        std::filesystem::remove_all(leftover, ignored);
    }
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    const struct {
        const char* what;
        int oldMode; // -1: no file yet
        mode_t umask;
        int expected;
    } cases[] = {
        {"private", 0600, 022, 0600},      {"shared with the group", 0640, 077, 0640},
        {"read-only", 0444, 022, 0444},    {"new, umask 022", -1, 022, 0644},
        {"new, umask 077", -1, 077, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(m_path.c_str());
        if (c.oldMode >= 0) {
            std::ofstream(m_path) << "old";
            ASSERT_EQ(chmod(m_path.c_str(), static_cast<mode_t>(c.oldMode)), 0);
        }
        // The umask is the process's: changed in a child only.
        const ChildResult result = runInChild([this, &c](std::string&) {
            ::umask(c.umask);
            return writeFileAtomically(String(m_path.c_str()), Bytes{1, 2, 3}) ? 0 : 1;
        });
        ASSERT_TRUE(result.exited);
        ASSERT_EQ(result.status, 0);
        struct stat info;
        ASSERT_EQ(stat(m_path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(c.expected));
        EXPECT_EQ(contents(m_path), (Bytes{1, 2, 3}));
    }
}

TEST_F(AtomicFileTest, ALinkStaysALinkAndItsTargetGetsTheBytes) {
    // Targets in a folder of their own, reached from the file's place by relative and absolute
    // links, one link or a chain of two; a target that does not exist yet is made.
    const std::string store = m_folder + "/store";
    ASSERT_EQ(mkdir(store.c_str(), 0755), 0);
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // link -> what it holds
        std::string target;
        bool targetExists;
    } cases[] = {
        {"relative", {{m_path, "store/a.dat"}}, store + "/a.dat", true},
        {"absolute", {{m_path, store + "/b.dat"}}, store + "/b.dat", true},
        {"a chain", {{m_path, "hop"}, {m_folder + "/hop", "store/c.dat"}}, store + "/c.dat", true},
        {"dangling", {{m_path, "store/d.dat"}}, store + "/d.dat", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& link : c.links) {
            ASSERT_EQ(symlink(link.second.c_str(), link.first.c_str()), 0);
        }
        if (c.targetExists) {
            std::ofstream(c.target) << "old";
        }
        ASSERT_TRUE(writeFileAtomically(path(), Bytes{'n', 'e', 'w'}));
        struct stat info;
        ASSERT_EQ(lstat(m_path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
        EXPECT_EQ(contents(c.target), (Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(temporariesBeside(c.target), Names());
        EXPECT_EQ(temporariesBeside(m_path), Names());
        for (const auto& link : c.links) {
            unlink(link.first.c_str());
        }
        unlink(c.target.c_str());
    }

    // Links that lead round in a loop write nothing.
    ASSERT_EQ(symlink("loop", m_path.c_str()), 0);
    ASSERT_EQ(symlink("Profiles.dat", (m_folder + "/loop").c_str()), 0);
    errno = 0;
    EXPECT_FALSE(writeFileAtomically(path(), Bytes{1}));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(inspectSaveTarget(path()), SaveTarget::Unreachable);
    unlink((m_folder + "/loop").c_str());
    rmdir(store.c_str());
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileByteForByte) {
    Bytes old(300);
    for (size_t i = 0; i < old.size(); ++i) {
        old[i] = static_cast<uint8_t>(i * 7);
    }
    ASSERT_TRUE(writeFileAtomically(path(), old));
    // Another writer's temporary, half written: the failed save must not take it away.
    const std::string theirs = m_path + ".tmp.Theirs";
    std::ofstream(theirs) << "theirs";

    // The file-size limit binds root too, so it makes the write fail for
    // real; SIGXFSZ is ignored so that the failure shows as EFBIG.
    const ChildResult result = runUnderFileLimit(1000, [this] {
        const Bytes big(100000, 0xAA);
        if (writeFileAtomically(String(m_path.c_str()), big)) {
            return 1;
        }
        return errno == EFBIG ? 0 : 2;
    });
    ASSERT_TRUE(result.exited) << "child ended by a signal";
    EXPECT_EQ(result.status, 0) << "1: reported success, 2: another reason, 124: no limit";

    EXPECT_EQ(contents(m_path), old);
    EXPECT_EQ(temporariesBeside(m_path), Names{"Profiles.dat.tmp.Theirs"});
    EXPECT_EQ(contents(theirs), (Bytes{'t', 'h', 'e', 'i', 'r', 's'}));
}

// A payload that says whose it is and which of their saves, over its whole length, so that
// a reader can tell a whole file from a cut or a mixed one.
Bytes payload(uint8_t writer, uint32_t round, size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(writer * 131u + round * 7u + i * 13u);
    }
    bytes[0] = writer;
    bytes[1] = static_cast<uint8_t>(round);
    bytes[2] = static_cast<uint8_t>(round >> 8);
    return bytes;
}

// Whether bytes are a whole payload; its writer and round when they are.
bool isWhole(const Bytes& bytes, size_t size, uint8_t& writer, uint32_t& round) {
    if (bytes.size() != size) {
        return false;
    }
    writer = bytes[0];
    round = bytes[1] | static_cast<uint32_t>(bytes[2]) << 8;
    return bytes == payload(writer, round, size);
}

TEST_F(AtomicFileTest, WritersAtTheSameTimeAreEachToldTheTruth) {
    // Two copies of the game quitting together, over and over. A writer told success must find
    // a whole file in place: its own save or a later one (never a round of its own before it),
    // or another writer's whole file; a writer is never told a save failed.
    const int kWriters = 3;
    const uint32_t kRounds = 120;
    const size_t kSize = 96 * 1024;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char go;
            // All begin together, once the parent closes its end.
            (void)!::read(start[0], &go, 1);
            const String target(m_path.c_str());
            for (uint32_t round = 0; round < kRounds; ++round) {
                const uint8_t me = static_cast<uint8_t>(w + 1);
                if (!writeFileAtomically(target, payload(me, round, kSize))) {
                    _exit(10); // a false failure
                }
                uint8_t writer = 0;
                uint32_t found = 0;
                if (!isWhole(contents(m_path), kSize, writer, found)) {
                    _exit(11); // success, but no whole file in place
                }
                if (writer == me && found < round) {
                    _exit(12); // success, but an older save of its own in place
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "a writer died by a signal";
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "10: told a save failed, 11: told success over a cut or mixed file, 12: told "
               "success over its own older file";
    }
    uint8_t writer = 0;
    uint32_t round = 0;
    EXPECT_TRUE(isWhole(contents(m_path), kSize, writer, round));
    EXPECT_EQ(round, kRounds - 1) << "the last save in place is some writer's last";
    EXPECT_EQ(temporariesBeside(m_path), Names());
}

} // namespace
