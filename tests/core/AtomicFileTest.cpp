#include "core/AtomicFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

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
    EXPECT_FALSE(exists(m_path + ".tmp"));

    const Bytes second{'B', 'P', 'R', '0'};
    ASSERT_TRUE(writeFileAtomically(path(), second));
    EXPECT_EQ(contents(m_path), second);

    ASSERT_TRUE(writeFileAtomically(path(), Bytes()));
    EXPECT_TRUE(contents(m_path).empty());
    EXPECT_FALSE(exists(m_path + ".tmp"));
}

TEST_F(AtomicFileTest, FailsWhereNothingCanBeWritten) {
    EXPECT_FALSE(writeFileAtomically(String((m_folder + "/missing/x.dat").c_str()), Bytes{1}));
    EXPECT_FALSE(writeFileAtomically(String(), Bytes{1}));

    // A folder in the file's place: the rename fails and the temporary goes.
    const std::string folder = m_path + ".dir";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(writeFileAtomically(String(folder.c_str()), Bytes{1, 2}));
    EXPECT_FALSE(exists(folder + ".tmp"));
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
        EXPECT_FALSE(exists(fifo + ".tmp"));
        EXPECT_FALSE(exists(folder + ".tmp"));
        if (!c.link.empty()) {
            unlink(c.path.c_str());
        }
    }
    EXPECT_EQ(inspectSaveTarget(path()), SaveTarget::Nothing);
    ASSERT_TRUE(writeFileAtomically(path(), Bytes{1}));
    EXPECT_EQ(inspectSaveTarget(path()), SaveTarget::RegularFile);
    unlink(fifo.c_str());
}

TEST_F(AtomicFileTest, ALeftoverTemporaryIsReplacedNeverFollowed) {
    // What a crash or another process left at the temporary's name: a FIFO would block the
    // open for ever, and a link would carry the bytes to whatever it names.
    const std::string fifo = m_folder + "/pipe";
    const std::string temporary = m_path + ".tmp";
    const struct {
        const char* what;
        bool asLink;
    } cases[] = {{"a FIFO", false}, {"a link to a FIFO", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mkfifo(c.asLink ? fifo.c_str() : temporary.c_str(), 0600), 0);
        if (c.asLink) {
            ASSERT_EQ(symlink(fifo.c_str(), temporary.c_str()), 0);
        }
        ASSERT_TRUE(writeFileAtomically(path(), Bytes{7, 8}));
        EXPECT_EQ(contents(m_path), (Bytes{7, 8}));
        EXPECT_FALSE(exists(temporary));
        if (c.asLink) {
            struct stat info;
            ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
            EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the link's FIFO was replaced";
            unlink(fifo.c_str());
        }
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
        EXPECT_FALSE(exists(c.target + ".tmp"));
        EXPECT_FALSE(exists(m_path + ".tmp"));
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
    EXPECT_FALSE(exists(m_path + ".tmp"));
}

} // namespace
