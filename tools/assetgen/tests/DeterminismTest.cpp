// Two runs of the generator into fresh folders, with different numbers of
// workers, must write the same bytes: nothing may depend on the clock, the
// order of work or shared random state. The second run also turns off the
// SIMD paths of the pixel and JPEG libraries, which must not change a byte.
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(AssetgenDeterminism, TwoRunsWriteTheSameBytes) {
    const ScratchFolder scratch("assetgen_determinism");
    ASSERT_FALSE(scratch.path().empty());
    const fs::path base = scratch.path();
    const fs::path a = base / "a", b = base / "b";
    const std::string exe = BLOOP_ASSETGEN_EXE;
    ASSERT_EQ(
        std::system(
            (exe + " -j 8 --out " + a.string() + " --probes " + (base / "a.h").string()).c_str()),
        0);
    const std::string noSimd = "JSIMD_FORCENONE=1 PIXMAN_DISABLE='mmx sse2 ssse3' ";
    ASSERT_EQ(std::system((noSimd + exe + " -j 4 --out " + b.string() + " --probes " +
                           (base / "b.h").string())
                              .c_str()),
              0);
    const auto first = readTree(a), second = readTree(b);
    EXPECT_GT(first.size(), 300u);
    ASSERT_EQ(first.size(), second.size());
    int differing = 0;
    for (const auto& [name, bytes] : first) {
        const auto other = second.find(name);
        ASSERT_NE(other, second.end()) << name;
        if (other->second != bytes) {
            ADD_FAILURE() << name << " differs between runs";
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    std::ifstream ha(base / "a.h"), hb(base / "b.h");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(ha)), std::istreambuf_iterator<char>()),
              std::string((std::istreambuf_iterator<char>(hb)), std::istreambuf_iterator<char>()));
}

} // namespace
