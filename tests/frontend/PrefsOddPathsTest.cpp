// Files of the player's with names a shell or a parser might trip on: blanks, quotes, '$' and
// '&', a newline, a byte that is no UTF-8, a dot in a folder's name. Imported as a piece set, a
// background and a puzzle set, kept through OK and read back byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "frontend/BWPreferenceTab.h"
#include "frontend/PuzzlePref.h"
#include "settings/ImageInfoPref.h"
#include "settings/PrefBloopItem.h"
#include "settings/Preferences.h"
#include "settings/PuzzleSetInfo.h"
#include "tests/frontend/MenuTestSupport.h"
#include "ui/BWListBox.h"
#include "ui/StringListBoxItem.h"

namespace {

std::string touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        std::fputs("x", file);
        std::fclose(file);
    }
    return path.string();
}

std::string text(const String& value) {
    return std::string(value.c_str(), value.length());
}

TEST(PrefsOddPaths, ImportedAndReadBackByteForByte) {
    const char* const names[] = {"with blanks", "it's \"quoted\" $HOME & co", "new\nline",
                                 "\xff byte", "v1.2 folder/inner"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PrefsWorld world;
        const std::filesystem::path dir = world.folder / "odd dir & co";
        const std::string sheet = touch(dir / (std::string(name) + ".png"));
        const std::string picture = touch(dir / (std::string(name) + " bg.jpg"));
        const std::string puzzles = touch(dir / (std::string(name) + ".bpz"));
        world.open();
        world.loadPages();

        world.click(world.dialog()->getTab(PreferenceDialog::kBloops));
        world.clickAt(630, 210);
        world.choose(sheet);
        world.click(world.dialog()->getTab(PreferenceDialog::kBackground));
        world.clickAt(630, 390);
        world.choose(picture);
        world.deliver(world.backgrounds()->getImportedGroups().back());
        world.click(world.dialog()->getTab(PreferenceDialog::kPuzzle));
        world.clickAt(565, 370);
        world.choose(puzzles);
        BWListBox* list = world.dialog()->getPuzzlePage()->getList();
        const std::string shown =
            text(static_cast<StringListBoxItem*>(list->getItems().back().get())->getText());
        EXPECT_EQ(shown, std::filesystem::path(puzzles).stem().string()) << "the base name";
        world.ok();

        Preferences reread(nullptr, String((world.folder.string() + "/").c_str()));
        EXPECT_EQ(text(reread.getBloopSets().back()->getName()), sheet);
        EXPECT_EQ(text(reread.getBackgrounds().back()->getPath()), picture);
        EXPECT_TRUE(reread.getBackgrounds().back()->isImported());
        EXPECT_EQ(text(reread.getPuzzleSets().back()->getPath()), puzzles);
    }
}

} // namespace
