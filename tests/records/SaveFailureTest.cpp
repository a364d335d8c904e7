// A save that fails says which file and why: every failed writeUserFile goes
// to the thread's SaveFailureLog with the file's path and the reason in the
// player's words, whether the system refused the write (a full disk, stood in
// for by a file-size limit; a folder that is a file) or the file is held (a
// folder in its place). A save that works adds nothing, and the innermost log
// takes what fails while it lives.
#include "records/HighScoreTable.h"
#include "records/UserFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

using namespace records_test;

namespace {

// "path|reason" of each failure, one a line.
std::string listed(const SaveFailureLog& log) {
    std::string text;
    for (const SaveFailure& failure : log.failures()) {
        text += std::string(failure.path.c_str()) + "|" + failure.reason.c_str() + "\n";
    }
    return text;
}

TEST(SaveFailureTest, EachFailedSaveNamesItsFileAndTheReason) {
    HighScoreTable table;
    table.getList(GameTypeKey(0, 0, 2)).insert("Ada", 900, false, true);
    const struct {
        const char* name;
        // Makes the folder's HighScores.dat unwritable; returns the folder to save to.
        std::string (*spoil)(ScratchFolder& temp);
        const char* reason;
    } cases[] = {
        {"a folder in the file's place",
         [](ScratchFolder& temp) {
             ::mkdir(temp.file("HighScores.dat").c_str(), 0700);
             return std::string(temp.folder().c_str());
         },
         "it is a folder, not a file"},
        {"a file where the folder should be",
         [](ScratchFolder& temp) {
             std::FILE* file = std::fopen(temp.file("plain").c_str(), "wb");
             std::fclose(file);
             return temp.file("plain") + "/";
         },
         "Not a directory"},
        {"nothing written is the save itself",
         [](ScratchFolder& temp) { return std::string(temp.folder().c_str()); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder temp;
        const std::string folder = c.spoil(temp);
        testing::internal::CaptureStderr();
        SaveFailureLog log;
        const bool saved = saveHighScores(table, String(folder.c_str()));
        testing::internal::GetCapturedStderr();
        const std::string expected =
            c.reason[0] == '\0' ? "" : folder + "HighScores.dat|" + c.reason + "\n";
        EXPECT_EQ(listed(log), expected);
        EXPECT_EQ(saved, expected.empty());
    }
}

TEST(SaveFailureTest, AFullDiskIsNamedAndTheOldFileStays) {
    ScratchFolder temp;
    HighScoreTable small;
    ASSERT_TRUE(saveHighScores(small, temp.folder()));
    const std::vector<uint8_t> before = readBytes(temp.file("HighScores.dat"));
    HighScoreTable big;
    for (int mode = 0; mode < 6; ++mode) {
        big.getList(GameTypeKey(0, mode, 2)).insert("Ada Lovelace", 900, false, true);
    }
    // The limit lets the old file's size through, not the new one's.
    const ChildResult child = runUnderFileLimit(before.size() + 8, [&] {
        SaveFailureLog outer;
        SaveFailureLog log;
        if (saveHighScores(big, temp.folder())) {
            return 2;
        }
        const bool named =
            log.failures().size() == 1 &&
            std::string(log.failures()[0].reason.c_str()) == "File too large" &&
            std::string(log.failures()[0].path.c_str()) == temp.file("HighScores.dat");
        return named && outer.failures().empty() ? 0 : 3;
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(readBytes(temp.file("HighScores.dat")), before);
}

} // namespace
