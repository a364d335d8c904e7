#include "core/AtomicFile.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bloop-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_path = m_folder + "/Profiles.dat";
    }
    void TearDown() override {
        unlink(m_path.c_str());
        unlink((m_path + ".tmp").c_str());
        rmdir((m_path + ".dir").c_str());
        rmdir(m_folder.c_str());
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
        return writeFileAtomically(String(m_path.c_str()), big) ? 1 : 0;
    });
    ASSERT_TRUE(result.exited) << "child ended by a signal";
    EXPECT_EQ(result.status, 0) << "1: reported success, 124: no limit";

    EXPECT_EQ(contents(m_path), old);
    EXPECT_FALSE(exists(m_path + ".tmp"));
}

} // namespace
