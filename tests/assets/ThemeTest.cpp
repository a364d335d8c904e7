/*
 * Checks which files the theme's slots and groups stand for, and when a slot answers. The test
 * package stores each file's own path as its contents, so the bytes of a loaded image tell which
 * file a slot got. Tests that load first start the manager on such a package, then make the theme
 * and then load groups; the teardown goes the other way and expects no asset to be left alive. The
 * last test reads the table alone, without a package.
 */
#include "assets/Theme.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/PackageFile.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/assets/PackageFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The order in which each group adds its slots, written as runs the way a designer lists them;
// parsed here independently of the table.
const struct {
    int group;
    const char* runs;
} kGroupRuns[] = {
    {0, "0, 1"},
    {2, "2-6, 11-48, 97, 96, 101, 100, 99, 98, 102-107, 125-133, 49-52, 7, 9, 10, 76, 77, "
        "53-68, 116, 73, 74, 69-72, 141"},
    {4, "75, 4, 76, 77, 79-95, 97, 96, 101, 100, 99, 98, 108, 109, 116, 117, 125-133, 110-114, 7, "
        "115, 118-120, 113, 121-124, 53, 53, 54-68, 116, 73, 74, 69-71, 49-52, 72, 134-139, "
        "142-146, 140, 147-165"},
    {6, "75, 116, 76, 77, 166, 91, 92, 102-107, 97, 96, 101, 100, 99, 98, 125-133, 110, 111, 167"},
};

// Turns "2-4, 7" into 2, 3, 4, 7. The part "2-4" splits at its dash, while " 7" has none and is
// its own first and last slot; stoi skips the space after the comma. Repeats are kept, since a
// group may add a slot twice, as group 4 does with 53.
std::vector<int> expandRuns(const std::string& runs) {
    std::vector<int> slots;
    std::stringstream in(runs);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int slot = first; slot <= last; ++slot) {
            slots.push_back(slot);
        }
    }
    return slots;
}

// Every member the table names, each holding its own path as its bytes.
TestPackage themePackage(const std::string& leaveOut = "") {
    // Several slots can name the same file, so a path becomes a member only the first time it is
    // met.
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> members;
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        const std::string path = std::string("Themes/default") + row->m_path;
        if (path != leaveOut && seen.insert(path).second) {
            members.emplace_back(path, path);
        }
    }
    return makeTestPackage(members);
}

class ThemeTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    void startManager(const TestPackage& built) {
        const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("theme.bpk", built.m_bytes), built.m_signature));
        m_manager.reset(new AssetManager("/res/", package.get()));
        m_manager->registerLoader("png", RefPtr<FakeLoader>::adopt(new FakeLoader()).get());
        m_manager->registerLoader("ogg", RefPtr<FakeLoader>::adopt(new FakeLoader(true)).get());
    }

    void TearDown() override {
        // The theme was made from the manager, so it is let go first. The count of live assets is
        // read only after both are gone, when whatever is left has leaked.
        m_theme = nullptr;
        m_manager.reset();
        EXPECT_EQ(0, g_liveAssets.load());
    }

    // Returns once the group has finished loading, so a test can look at its slots straight away.
    void load(int group) {
        m_manager->loadGroupAsync(m_theme->getGroup(group), nullptr);
        m_manager->waitForGroup(m_theme->getGroup(group));
    }

    std::string imageBytes(int slot) {
        // The cast holds only because the fake loader registered for png makes the images. A slot
        // without a loaded image gives "(null)", which no member's path can equal.
        const LoadedImage* image = static_cast<LoadedImage*>(m_theme->getImage(slot));
        return image != nullptr ? image->getBytes() : "(null)";
    }

    std::unique_ptr<AssetManager> m_manager;
    RefPtr<Theme> m_theme;
};

TEST_F(ThemeTest, GroupsAddTheirPathsInTheDesignedOrder) {
    startManager(themePackage());
    m_theme = RefPtr<Theme>::adopt(new Theme(m_manager.get(), "default"));
    // Indexed by group number; the odd groups are empty. The sizes count additions, not different
    // assets: the runs of group 6 give 7 + 6 + 6 + 9 + 3 = 31, and the 114 of group 4 include its
    // second 53.
    const size_t sizes[] = {2, 0, 97, 0, 114, 0, 31};
    for (int group = 0; group < kThemeGroupCount; ++group) {
        EXPECT_EQ(sizes[group], m_theme->getGroup(group)->size()) << group;
    }
    for (const auto& runs : kGroupRuns) {
        SCOPED_TRACE(runs.group);
        const std::vector<int> slots = expandRuns(runs.runs);
        AssetGroup* const group = m_theme->getGroup(runs.group);
        // Must hold before the loop, which takes one slot from the list for each entry.
        ASSERT_EQ(slots.size(), group->size());
        size_t i = 0;
        for (const AssetEntry& entry : *group) {
            const int slot = slots[i++];
            EXPECT_FALSE(entry.m_external);
            if (slot == 116) {
                // The slot shows the editor's sheet; groups 2 and 4 still load the default one.
                EXPECT_STREQ(runs.group == 6 ? "Themes/default/Images/puzzle_bloops.png"
                                             : "Themes/default/Images/bloops_default.png",
                             entry.m_path.c_str());
            } else {
                EXPECT_EQ(m_theme->getAssetId(slot), entry.m_id) << slot;
            }
        }
    }
}

TEST_F(ThemeTest, SlotsWithTheSamePathShareOneAsset) {
    startManager(themePackage());
    m_theme = RefPtr<Theme>::adopt(new Theme(m_manager.get(), "default"));
    // The slots of a pair name the same file and must get the same id. The id 0 means no asset, so
    // it is ruled out as well: two unbound slots would also be equal.
    const int pairs[][2] = {{2, 75}, {102, 110}, {103, 111}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(m_theme->getAssetId(pair[0]), m_theme->getAssetId(pair[1]));
        EXPECT_NE(0, m_theme->getAssetId(pair[0]));
    }
    EXPECT_NE(m_theme->getAssetId(73), m_theme->getAssetId(74));
    EXPECT_EQ(0, m_theme->getAssetId(78)) << "slot 78 has no binding";
    EXPECT_EQ(0, m_theme->getAssetId(8));
}

TEST_F(ThemeTest, SlotsAnswerOnlyWhileAGroupHoldingThemIsLoaded) {
    startManager(themePackage());
    m_theme = RefPtr<Theme>::adopt(new Theme(m_manager.get(), "default"));
    // Nothing has been loaded by the test yet: slots 0 and 1 belong to group 0, which the theme's
    // constructor loads.
    EXPECT_EQ("Themes/default/Images/loading_dark.png", imageBytes(0));
    EXPECT_EQ("Themes/default/Images/loading_light.png", imageBytes(1));
    EXPECT_EQ("(null)", imageBytes(13));
    EXPECT_EQ("(null)", imageBytes(78));

    load(2);
    load(4);
    EXPECT_EQ("Themes/default/Images/startgame.png", imageBytes(13));
    EXPECT_EQ("Themes/default/Images/bkgrnd512x512.png", imageBytes(75));
    // Groups 2 and 4 hold the default piece sheet, but slot 116 answers for the editor's.
    EXPECT_EQ("(null)", imageBytes(116));
    EXPECT_NE(nullptr, m_theme->getSound(135));
    EXPECT_EQ(nullptr, m_theme->getImage(135)) << "a sound slot has no image";
    EXPECT_EQ(nullptr, m_theme->getSound(13)) << "an image slot has no sound";

    load(6);
    EXPECT_EQ("Themes/default/Images/puzzle_bloops.png", imageBytes(116));
    // Slot 13 is only in group 2 and slot 135 only in group 4, so both fall silent. The background
    // of slot 75 is also in group 6 and must outlive the two groups.
    m_manager->unloadGroup(m_theme->getGroup(2));
    m_manager->unloadGroup(m_theme->getGroup(4));
    EXPECT_EQ("(null)", imageBytes(13));
    EXPECT_EQ("Themes/default/Images/bkgrnd512x512.png", imageBytes(75)) << "group 6 holds it";
    EXPECT_EQ(nullptr, m_theme->getSound(135));
    EXPECT_EQ("Themes/default/Images/loading_dark.png", imageBytes(0));
}

TEST_F(ThemeTest, AThemeWithoutItsLoadingImagesCannotStart) {
    // The missing file belongs to group 0, so making the theme is enough to end the process; no
    // group has to be loaded.
    startManager(themePackage("Themes/default/Images/loading_light.png"));
    EXPECT_EXIT(new Theme(m_manager.get(), "default"), testing::ExitedWithCode(1),
                "Asset Load Error: Bloopland could not load the required asset "
                "'Themes/default/Images/loading_light.png'");
}

TEST(ThemeTableTest, ImagesAreNamedPngsAndSoundsOggsInTheirFolders) {
    std::set<int> bound;
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        const std::string path = row->m_path;
        // The folder takes 8 characters and the extension 4, so a path over 12 has at least one
        // character of name between them.
        const bool image = path.rfind("/Images/", 0) == 0 && path.size() > 12 &&
                           path.compare(path.size() - 4, 4, ".png") == 0;
        const bool sound = path.rfind("/Sounds/", 0) == 0 && path.size() > 12 &&
                           path.compare(path.size() - 4, 4, ".ogg") == 0;
        // Exactly one of the two must hold: a path that fits neither pattern fails as well.
        EXPECT_TRUE(image != sound) << path;
        // Holds both ways: a sound outside slots 134 to 165 fails, and so does an image inside
        // them.
        EXPECT_EQ(sound, row->m_slot >= 134 && row->m_slot <= 165) << row->m_slot;
        EXPECT_TRUE(row->m_group == 0 || row->m_group == 2 || row->m_group == 4 ||
                    row->m_group == 6);
        // A set, because a slot can have a row for more than one group, as slot 4 is in groups 2
        // and 4.
        bound.insert(row->m_slot);
    }
    // Slots 0 to 167 are 168 numbers, and leaving out 8 and 78 makes 166.
    EXPECT_EQ(166u, bound.size()) << "every slot but 8 and 78";
    EXPECT_EQ(0u, bound.count(8));
    EXPECT_EQ(0u, bound.count(78));
}

} // namespace
