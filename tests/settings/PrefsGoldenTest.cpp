// The settings file of a first run, byte for byte, against
// tests/settings/golden/PrefSaver-default.hex. A change here changes what every
// player's game writes, so it has to be a deliberate one: rerun with
// BLOOP_UPDATE_GOLDEN=1 to rewrite the file, then review the difference.

#include "settings/BuiltInContent.h"
#include "settings/Preferences.h"
#include "tests/support/GoldenSwitch.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string goldenPath() {
    const char* source = std::getenv("BLOOP_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") +
           "/tests/settings/golden/PrefSaver-default.hex";
}

// Hex pairs separated by white space; '#' starts a comment to the line's end.
bool readHex(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) {
            if (word.size() != 2) {
                return false;
            }
            out.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
        }
    }
    return true;
}

void writeHex(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path);
    out << "# PrefSaver.dat as a first run saves it: the built-in values, piece sets,\n"
           "# backgrounds and puzzle sets, nothing of the player's. 16 bytes a line.\n";
    for (size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        out << pair << ((i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ");
    }
}

TEST(PrefsGoldenTest, DefaultFileMatchesTheGoldenBytes) {
    std::vector<uint8_t> bytes;
    {
        const ScratchFolder folder("prefsgolden");
        ASSERT_FALSE(folder.path().empty());
        Preferences prefs(nullptr, folder.folder());
        bytes = prefs.serialize();
    }

    // The layout the golden file must have: 2152 bytes of fixed parts and
    // the built-in backgrounds, then each puzzle set as its path
    // ("Puzzles/" + name), its built-in flag and its current flag.
    size_t expected = 2152;
    for (const char* name : kBuiltInPuzzleSetNames) {
        expected += 20 + std::strlen(name);
    }
    EXPECT_EQ(bytes.size(), expected);

    if (updateGoldenAsked()) {
        writeHex(goldenPath(), bytes);
    }
    std::vector<uint8_t> golden;
    ASSERT_TRUE(readHex(goldenPath(), golden)) << goldenPath();
    ASSERT_EQ(bytes.size(), golden.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], golden[i])
            << "first difference at byte " << i << "; " << kUpdateGoldenVariable
            << "=1 rewrites the file once the change is wanted";
    }
}

} // namespace
