// Replays every stored fuzz finding through the same load-save-load-save
// cycle the fuzz targets run, so that a fault once found stays mended in the
// ordinary (gcc) build as well.

#include "tests/fuzz/RecordRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> files;
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) {
        return files;
    }
    while (dirent* entry = readdir(handle)) {
        const std::string path = dir + "/" + entry->d_name;
        struct stat st;
        if (entry->d_name[0] != '.' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            files.push_back(path);
        }
    }
    closedir(handle);
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzReplayTest, StoredFindingsRoundTrip) {
    const char* source = std::getenv("BLOOP_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string root = std::string(source) + "/tests/fuzz/regressions";
    int replayed = 0;
    for (int k = 0; k < kRecordKindCount; ++k) {
        const RecordKind kind = static_cast<RecordKind>(k);
        for (const std::string& path : filesIn(root + "/" + recordKindName(kind))) {
            const std::vector<uint8_t> bytes = readAll(path);
            const RoundTripResult result = roundTripRecord(kind, bytes.data(), bytes.size());
            EXPECT_TRUE(result.firstReadWhole) << path;
            EXPECT_EQ(result.first, result.second) << path;
            ++replayed;
        }
    }
    // Findings are kept only under a target's own folder.
    for (const std::string& stray : filesIn(root)) {
        EXPECT_EQ(stray.substr(stray.size() - 6), "README") << stray << " is outside a target";
    }
    std::printf("replayed %d stored findings\n", replayed);
}

} // namespace
