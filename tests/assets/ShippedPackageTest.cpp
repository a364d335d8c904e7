// Checks of the package the build ships, opened with the key compiled into the game, and
// loaded through the real asset manager on its loader thread.
#include "assets/AssetManager.h"
#include "assets/OggSoundLoader.h"
#include "assets/PackageFile.h"
#include "assets/SDLImageLoader.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/AssetIO.h"
#include "core/RefPtr.h"
#include "settings/BuiltInContent.h"
#include "tests/assets/FakeAssets.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One manifest line. The size stays 0 by 0 unless the kind is png or jpg, and the loading test
// takes a width of 0 to mean that there is no image to measure.
struct Member {
    std::string m_path;
    std::string m_kind;
    int m_width = 0;
    int m_height = 0;
};

// Gives the members in the order of their lines, which the directory test compares index by index.
std::vector<Member> readManifest() {
    std::ifstream in(BLOOP_MANIFEST);
    std::vector<Member> members;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Member member;
        std::string size;
        std::getline(fields, member.m_path, '\t');
        std::getline(fields, member.m_kind, '\t');
        std::getline(fields, size, '\t');
        if (member.m_kind == "png" || member.m_kind == "jpg") {
            // The third field of an image is its size: "640x480" gives a width of 640 and a height
            // of 480.
            std::sscanf(size.c_str(), "%dx%d", &member.m_width, &member.m_height);
        }
        members.push_back(member);
    }
    return members;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

RefPtr<PackageFile> openShipped() {
    return RefPtr<PackageFile>::adopt(new PackageFile(BLOOP_PACKAGE));
}

TEST(ShippedPackageTest, TheDirectoryIsTheManifestInOrderWithTheGeneratedBytes) {
    const std::vector<Member> members = readManifest();
    const RefPtr<PackageFile> package = openShipped();
    // Stops the test when the counts differ, so that the index below is valid on both sides.
    ASSERT_EQ(members.size(), package->getEntryCount());
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].m_path, package->getEntryName(i).c_str());
    }
    // Spot checks of the stored bytes: first, last and a sound.
    for (const size_t i : {size_t(0), members.size() / 2, members.size() - 1}) {
        const std::vector<uint8_t> expected =
            readBytes(std::string(BLOOP_ASSETS) + "/" + members[i].m_path);
        const RefPtr<AssetIO> stream =
            RefPtr<AssetIO>::adopt(package->open(members[i].m_path.c_str()));
        ASSERT_TRUE(stream) << members[i].m_path;
        // One byte more than expected, so that a stored member that is too long shows: for a
        // 500-byte file the read asks for 501 and must return 500. The spare byte is cut off again
        // before the contents are compared.
        std::vector<uint8_t> stored(expected.size() + 1);
        EXPECT_EQ(expected.size(), stream->read(stored.data(), 1, stored.size()));
        stored.resize(expected.size());
        EXPECT_TRUE(stored == expected) << members[i].m_path;
    }
}

// Checks the names in both directions for sounds: each path in the theme table must be a member,
// and each member in the theme's sound folder must be in the table. The other paths are checked
// one way only, from the program to the manifest.
TEST(ShippedPackageTest, EveryPathTheProgramNamesIsAMember) {
    std::set<std::string> members;
    for (const Member& member : readManifest()) {
        members.insert(member.m_path);
    }
    std::set<std::string> themeSounds;
    // The table has no length of its own here; a row whose slot is kThemeSlotCount ends it and is
    // not read as an asset.
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        // Table paths begin with a slash, so they join the theme folder without one.
        const std::string path = std::string("Themes/default") + row->m_path;
        EXPECT_EQ(1u, members.count(path)) << path;
        if (path.find("/Sounds/") != std::string::npos) {
            themeSounds.insert(path);
        }
    }
    for (const std::string& member : members) {
        // A search from the end that may only match at position 0 is a test for a prefix.
        if (member.rfind("Themes/default/Sounds/", 0) == 0) {
            EXPECT_EQ(1u, themeSounds.count(member)) << member << " is named by no slot";
        }
    }
    std::vector<std::string> named;
    for (const char* path : kBuiltInPieceSetPaths) {
        named.push_back(path);
    }
    for (const char* path : kBuiltInBackgroundPaths) {
        named.push_back(path);
    }
    named.push_back(kBlankBackgroundPath);
    // Starts at 1, so the path of track 0 is not looked up.
    for (size_t i = 1; i < kMusicTrackCount; ++i) {
        named.push_back(kMusicTracks[i].m_path);
    }
    for (const char* name : kBuiltInPuzzleSetNames) {
        named.push_back(std::string(kPuzzleFolder) + name);
    }
    for (const std::string& path : named) {
        EXPECT_EQ(1u, members.count(path)) << path;
    }
}

// Tolerates nothing: a failed asset is recorded, never fatal, so every failure shows.
class FailureLog : public RecordingHandler {
public:
    void assetFailed(AssetGroup*, const String& path) override { m_failed.push_back(path.c_str()); }
    std::vector<std::string> m_failed;
};

// Loads the theme's groups and then one group of all images and sounds, so a member that no slot
// names is decoded as well.
TEST(ShippedPackageTest, EveryImageAndSoundLoadsOnTheLoaderThreadAtItsSize) {
    ImageRecordingGraphics graphics;
    RecordingSoundPlayer sounds;
    const RefPtr<PackageFile> package = openShipped();
    AssetManager manager("/res/", package.get());
    manager.setMakers(&graphics, &sounds);
    const RefPtr<FileLoader> images = RefPtr<FileLoader>::adopt(new SDLImageLoader());
    for (const char* extension : {"png", "jpg"}) {
        manager.registerLoader(extension, images.get());
    }
    manager.registerLoader("ogg", RefPtr<FileLoader>::adopt(new OggSoundLoader()).get());

    const RefPtr<FailureLog> log = RefPtr<FailureLog>::adopt(new FailureLog());
    {
        // The theme and the group below live in an inner block, so both are destroyed before the
        // manager they were made from. The constructor loads group 0 itself, which is why that
        // group is expected to be loaded further down without being asked for.
        const RefPtr<Theme> theme = RefPtr<Theme>::adopt(new Theme(&manager, "default"));
        std::unique_ptr<AssetGroup> everything(manager.newGroup());
        const std::vector<Member> members = readManifest();
        for (const Member& member : members) {
            // No loader is registered for bpz, so these members stay out of the group.
            if (member.m_kind != "bpz") {
                everything->add(member.m_path.c_str(), false);
            }
        }
        for (const int group : {2, 4, 6}) {
            manager.loadGroupAsync(theme->getGroup(group), log.get());
        }
        manager.loadGroupAsync(everything.get(), log.get());
        // Waits only for the group queued last. The checks below expect groups 2, 4 and 6, queued
        // before it, to be loaded by then too, so the order of the requests matters.
        manager.waitForGroup(everything.get());
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log->m_failed.empty()) << log->m_failed.front();
        for (const int group : {0, 2, 4, 6}) {
            EXPECT_TRUE(theme->getGroup(group)->isLoaded()) << group;
        }
        for (const Member& member : members) {
            // Sounds and bpz members have no size in the manifest.
            if (member.m_width == 0) {
                continue;
            }
            // The group of all members is still loaded here, so each image must answer under the
            // id of its path.
            const Image* image = manager.getImage(manager.getAssetId(member.m_path.c_str()));
            ASSERT_NE(nullptr, image) << member.m_path;
            EXPECT_EQ(member.m_width, image->getWidth()) << member.m_path;
            EXPECT_EQ(member.m_height, image->getHeight()) << member.m_path;
        }
        EXPECT_NE(nullptr, theme->getSound(kSoundFire));
        EXPECT_NE(nullptr, theme->getImage(kImagePieceSheet));
        // Runs while the theme and the group still exist; they go at the end of this block, and
        // the manager after them.
        manager.shutdown();
    }
    EXPECT_TRUE(graphics.m_byteCountsMatch);
}

TEST(ShippedPackageDeathTest, AFewFlippedBytesOfTheRealPackageAreCorrupt) {
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // fork, which matters when the process may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<uint8_t> original = readBytes(BLOOP_PACKAGE);
    // Over 200000 bytes, the fixed position 100000 lies inside the file and the middle one is not
    // before it.
    ASSERT_GT(original.size(), 200000u);
    for (const size_t position : {size_t(2), size_t(5), size_t(20), size_t(100000),
                                  original.size() / 2, original.size() - 1}) {
        SCOPED_TRACE(position);
        // Each round starts from the untouched bytes, so exactly one byte differs from the real
        // package.
        std::vector<uint8_t> flipped = original;
        // Changes the lowest bit alone: 0x50 becomes 0x51. Even this must end the process with
        // status 1 and the message.
        flipped[position] ^= 0x01;
        const std::string path = scratchPath("flipped.bpk");
        writeBytes(path, flipped);
        EXPECT_EXIT(new PackageFile(path.c_str()), testing::ExitedWithCode(1), "Corrupt data file");
    }
}

// Runs the packer twice on the same input. Both packages must equal the shipped one byte for byte,
// so nothing that changes from run to run, such as the key, may get into the package; the
// generated key sources must differ.
TEST(ShippedPackageTest, TwoPacksGiveTheSamePackageUnderDifferentKeys) {
    std::vector<std::vector<uint8_t>> packages;
    std::vector<std::vector<uint8_t>> keys;
    for (int run = 0; run < 2; ++run) {
        const std::string package = scratchPath("repack" + std::to_string(run) + ".bpk");
        const std::string key = scratchPath("repack" + std::to_string(run) + ".cpp");
        const std::string command = std::string(BLOOP_BPKPACK) + " " + BLOOP_MANIFEST + " " +
                                    BLOOP_ASSETS + " " + package + " " + key + " > /dev/null";
        // Stops at a failed run, before its output is read. Only standard output is thrown away,
        // so the packer's errors still show.
        ASSERT_EQ(0, std::system(command.c_str()));
        packages.push_back(readBytes(package));
        keys.push_back(readBytes(key));
    }
    EXPECT_TRUE(packages[0] == packages[1]);
    EXPECT_TRUE(packages[0] == readBytes(BLOOP_PACKAGE));
    EXPECT_FALSE(keys[0] == keys[1]) << "every pack makes a key pair of its own";
}

} // namespace
