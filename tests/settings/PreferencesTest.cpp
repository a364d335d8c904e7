// The settings store's file: its defaults, layout and round trip, every kind of
// damage and hostile length, failed saves, and what a later file replaces.
#include "settings/Preferences.h"
#include "settings/BuiltInContent.h"
#include "settings/PrefSaverFile.h"

#include "tests/settings/PrefsTestSupport.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace prefs_test;
using namespace records_test;

namespace {

// Built from the same constants as the store's own list, so the expectation follows the default
// set if its index moves.
std::string defaultPuzzlePath() {
    return std::string(kPuzzleFolder) + kBuiltInPuzzleSetNames[kDefaultPuzzleSetIndex];
}

// Copies the paths out in list order, so that a test can compare contents and order in one step.
std::vector<std::string> backgroundPaths(Preferences& prefs) {
    std::vector<std::string> paths;
    for (const RefPtr<ImageInfoPref>& entry : prefs.getBackgrounds()) {
        paths.push_back(entry->getPath().c_str());
    }
    return paths;
}

std::vector<std::string> puzzlePaths(const Preferences& prefs) {
    std::vector<std::string> paths;
    for (const RefPtr<PuzzleSetInfo>& entry : prefs.getPuzzleSets()) {
        paths.push_back(entry->getPath().c_str());
    }
    return paths;
}

// Every test gets its own scratch folder. The store reads PrefSaver.dat in its constructor, so
// write() has to come before load(); calling load() without it gives a store on its defaults. Each
// further load() builds a separate store from whatever the file then holds.
class PrefsFileTest : public ::testing::Test {
protected:
    std::string path() const { return m_temp.file("PrefSaver.dat"); }
    void write(const PrefImage& image) { writeBytes(path(), image.bytes()); }
    std::unique_ptr<Preferences> load() {
        return std::unique_ptr<Preferences>(new Preferences(nullptr, m_temp.folder()));
    }
    // A user file that exists.
    std::string userFile(const std::string& name) {
        // One zero byte will do: these tests need the file to be there when the store checks its
        // entries, not to have usable contents.
        const std::string file = m_temp.file(name);
        writeBytes(file, hex("00"));
        return file;
    }

    ScratchFolder m_temp;
};

} // namespace

TEST_F(PrefsFileTest, DefaultsWithoutAFile) {
    auto prefs = load();
    for (int key = 0; key < 15; ++key) {
        EXPECT_EQ(prefs->getValue(key), kDefaults[key]) << "key " << key;
    }
    EXPECT_STREQ(prefs->getMusicTitle().c_str(), "Random");
    EXPECT_STREQ(prefs->getSelectedBloopSet()->getName().c_str(),
                 "Themes/default/Images/bloops_default.png");
    EXPECT_TRUE(prefs->areDefaultsInUse());
    ASSERT_EQ(prefs->getBackgrounds().size(), 36u);
    for (const RefPtr<ImageInfoPref>& entry : prefs->getBackgrounds()) {
        EXPECT_TRUE(entry->isEnabled());
        EXPECT_FALSE(entry->isImported());
    }
    EXPECT_EQ(prefs->getPuzzleSets().size(), 108u);
    EXPECT_EQ(std::string(prefs->getCurrentPuzzleSet()->getPath().c_str()), defaultPuzzlePath());
    // Loading only reads: it neither creates the settings file nor leaves a ".bad" copy when there
    // was nothing to copy.
    EXPECT_FALSE(exists(path()));
    EXPECT_FALSE(exists(path() + ".bad"));
}

TEST_F(PrefsFileTest, DefaultFileLayout) {
    auto prefs = load();
    const std::vector<uint8_t> bytes = prefs->serialize();
    size_t puzzleNames = 0;
    for (const char* name : kBuiltInPuzzleSetNames) {
        // Each puzzle entry takes 20 bytes besides its file name: 4 for the length, 8 for the
        // "Puzzles/" prefix and 4 for each of the two flags.
        puzzleNames += 20 + std::string(name).size();
    }
    // 2152 is the 2148 bytes that come before the puzzle sets, added up at the end of this test,
    // plus 4 for the puzzle count.
    ASSERT_EQ(bytes.size(), 2152 + puzzleNames);
    // Magic, values, reserved, empty name, the zero, P = 3.
    EXPECT_EQ(prefix(bytes, 89), hex("50 52 46 32 33"
                                     "00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00"
                                     "01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00"
                                     "01 00 00 00 64 00 00 00 01 00 00 00 01 00 00 00"
                                     "19 00 00 00 32 00 00 00 00 00 00 00"
                                     "00 00 00 00 00 00 00 00"
                                     "00 00 00 00 00 00 00 00 03 00 00 00"
                                     "28 00 00 00"));
    // Reading the bytes back shows that the parser accepts the store's own output as a complete
    // file, with nothing to repair.
    const PrefSaverFile file = parsePrefSaver(bytes);
    ASSERT_EQ(file.status.outcome, UserFileOutcome::Complete);
    ASSERT_EQ(file.pieceSets.size(), 3u);
    EXPECT_EQ(file.pieceSets[0].selected, 1);
    EXPECT_EQ(file.pieceSets[1].selected + file.pieceSets[2].selected, 0);
    EXPECT_EQ(file.musicIndex, 0);
    ASSERT_EQ(file.backgrounds.size(), 36u);
    ASSERT_EQ(file.puzzleSets.size(), 108u);
    for (size_t i = 0; i < file.puzzleSets.size(); ++i) {
        EXPECT_EQ(file.puzzleSets[i].builtIn, 1);
        // Exactly one entry carries the current flag, the one at the default index.
        EXPECT_EQ(file.puzzleSets[i].current, i == kDefaultPuzzleSetIndex ? 1 : 0) << i;
    }
    // Up to the puzzle sets: 2148 bytes.
    size_t offset = 89 + 40 + 4 + 2 * (4 + 41 + 4) + 4 + 4;
    for (const char* background : kBuiltInBackgroundPaths) {
        offset += 12 + std::string(background).size();
    }
    EXPECT_EQ(offset, 2148u);
}

TEST_F(PrefsFileTest, RoundTripKeepsEverything) {
    // Every part of the image differs from the defaults, so a part that was lost and refilled with
    // its default would show up in the byte comparison.
    PrefImage image;
    image.values[3] = 1;
    image.values[12] = 77;
    // The store gives these eight bytes no meaning here, but it must carry them from load to save
    // unchanged.
    const uint8_t reserved[8] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03, 0x04};
    std::copy(reserved, reserved + 8, image.reserved);
    image.name = "J\xC3\xBCrgen";
    const std::string custom1 = userFile("sheet one.png");
    const std::string custom2 = userFile("sheet2.bbd");
    // The image starts with its first piece set selected; clearing that leaves custom2 as the only
    // selected one.
    image.pieces[0].selected = 0;
    image.pieces.push_back({custom1, 0});
    image.pieces.push_back({custom2, 1});
    image.musicIndex = 5;
    const std::string imported = userFile("holiday.jpg");
    // The flags are enabled, then imported. The three entries cover disabled, imported and plain,
    // in an order the store has to keep.
    image.backgrounds = {{"Images/backgrounds/classic/bluerug_512.png", 0, 0},
                         {imported, 1, 1},
                         {"Images/backgrounds/new/rose.jpg", 1, 0}};
    const std::string mine = userFile("mine.bpz");
    // Here the flags are built-in, then current. The user's set sits between two built-in ones, so
    // moving it to the end or the front would change the bytes.
    image.puzzles = {{"Puzzles/default.bpz", 1, 0}, {mine, 0, 1}, {"Puzzles/blizzard.bpz", 1, 0}};
    write(image);

    auto prefs = load();
    EXPECT_FALSE(prefs->areDefaultsInUse());
    EXPECT_EQ(prefs->getValue(12), 77);
    EXPECT_STREQ(prefs->getHighScoreName().c_str(), "J\xC3\xBCrgen");
    EXPECT_EQ(std::string(prefs->getSelectedBloopSet()->getName().c_str()), custom2);
    EXPECT_FALSE(prefs->getSelectedBloopSet()->isBuiltInImage());
    EXPECT_TRUE(prefs->getSelectedBloopSet()->isRemovable());
    EXPECT_STREQ(prefs->getMusicTitle().c_str(), "Poppy Breeze");
    EXPECT_EQ(std::string(prefs->getCurrentPuzzleSet()->getPath().c_str()), mine);
    // A user set stays a user set, so it is checked again at the next load.
    EXPECT_FALSE(prefs->getCurrentPuzzleSet()->isBuiltIn());
    // Checked before saving, so a difference here comes from loading or serializing and not from
    // writing the file.
    EXPECT_EQ(prefs->serialize(), image.bytes());

    ASSERT_TRUE(prefs->save());
    auto again = load();
    // A second store reads the saved file, which shows that the bytes on disk are the ones
    // serialize() gave. An undamaged file leaves no ".bad" copy.
    EXPECT_EQ(again->serialize(), image.bytes());
    EXPECT_FALSE(exists(path() + ".bad"));
}

TEST_F(PrefsFileTest, EdgeCases) {
    struct Case {
        const char* what;
        std::function<void(PrefImage&)> change;
        std::function<void(Preferences&)> check;
    };
    // Each row changes a default image, and the loop below writes it to a folder of its own, loads
    // it and runs the check. An entry that changes nothing in the image is handled in the loop.
    const Case cases[] = {
        {"fifth magic byte differs", [](PrefImage&) {},
         [](Preferences& prefs) { EXPECT_TRUE(prefs.areDefaultsInUse()); }},
        {"third entry selected",
         [](PrefImage& image) {
             // The first entry's flag has to be cleared, or two entries would be selected and the
             // case would test something else.
             image.pieces[0].selected = 0;
             image.pieces[2].selected = 1;
         },
         [](Preferences& prefs) {
             EXPECT_STREQ(prefs.getSelectedBloopSet()->getName().c_str(),
                          "Themes/default/Images/original_bloops.png");
         }},
        {"P = 1",
         [](PrefImage& image) {
             image.pieces.resize(1);
             image.pieces[0].selected = 0;
         },
         [](Preferences& prefs) {
             // With no entry marked, the first one is selected. The two default sets the file does
             // not list are still there, so the count is three, not one.
             EXPECT_EQ(prefs.getSelectedBloopSet(), prefs.getBloopSets()[0].get());
             EXPECT_EQ(prefs.getBloopSets().size(), 3u);
         }},
        {"P = -1 still reads one ignored entry",
         [](PrefImage& image) {
             image.pieces.resize(1);
             // Overrides the written count, while the one entry left in the image is still written
             // after it. The music index comes out as 4 only if the reader steps over that entry
             // first; otherwise it would take the index from the entry's bytes.
             image.pieceCountSet = true;
             image.pieceCount = -1;
             image.musicIndex = 4;
         },
         [](Preferences& prefs) { EXPECT_EQ(prefs.getMusicIndex(), 4); }},
        {"Z = 0", [](PrefImage& image) { image.puzzles.clear(); },
         [](Preferences& prefs) {
             // An empty list would leave no current set, so the default is put in. It is added
             // alone: the count is 1, not the 108 of a store without a file.
             ASSERT_NE(prefs.getCurrentPuzzleSet(), nullptr);
             EXPECT_EQ(std::string(prefs.getCurrentPuzzleSet()->getPath().c_str()),
                       defaultPuzzlePath());
             EXPECT_EQ(prefs.getPuzzleSets().size(), 1u);
         }},
        {"no current set: the listed default",
         [](PrefImage& image) {
             image.puzzles = {{"Puzzles/blizzard.bpz", 1, 0}, {"Puzzles/default.bpz", 1, 0}};
         },
         [](Preferences& prefs) {
             // The default is chosen although another set is listed before it; position counts
             // only when the default is not listed, as in the next case.
             EXPECT_STREQ(prefs.getCurrentPuzzleSet()->getPath().c_str(), "Puzzles/default.bpz");
         }},
        {"no current set and no default: the first",
         [](PrefImage& image) {
             image.puzzles.resize(1);
             image.puzzles[0] = {"Puzzles/blizzard.bpz", 1, 0};
         },
         [](Preferences& prefs) {
             EXPECT_STREQ(prefs.getCurrentPuzzleSet()->getPath().c_str(), "Puzzles/blizzard.bpz");
         }},
        {"music index -1, 7 and INT32_MAX become Random",
         [](PrefImage& image) { image.musicIndex = 7; },
         [](Preferences& prefs) {
             // Valid indices run from 0 to 6, so 7 is the first one past the end. The other two
             // values in the title are tried in the loop at the end of the test.
             EXPECT_EQ(prefs.getMusicIndex(), 0);
             EXPECT_STREQ(prefs.getMusicTitle().c_str(), "Random");
         }},
        {"the int32 after the name is written as 0",
         [](PrefImage& image) { image.afterName = 1234; },
         [](Preferences& prefs) {
             const std::vector<uint8_t> bytes = prefs.serialize();
             // The name is empty, so this word starts right after the name's length: 73 + 4 = 77.
             EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 77, bytes.begin() + 81),
                       hex("00 00 00 00"));
         }},
        {"a disabled background stays, out of the rotation",
         [](PrefImage& image) {
             image.backgrounds = {{"Images/backgrounds/new/sky_512.png", 0, 0},
                                  {"Images/backgrounds/new/missing.png", 1, 0}};
         },
         [](Preferences& prefs) {
             prefs.init();
             EXPECT_EQ(prefs.getBackgrounds().size(), 2u);
             // The entry that stays is not marked as imported, so it is kept even though its file
             // is not in the scratch folder. Stopping on a wrong size protects the index below.
             ASSERT_EQ(prefs.getRotation().size(), 1u);
             EXPECT_STREQ(prefs.getRotation()[0]->getPath().c_str(),
                          "Images/backgrounds/new/missing.png");
         }},
        {"a NUL inside the name cuts it",
         [](PrefImage& image) { image.name = std::string("Ab\0cd", 5); },
         [](Preferences& prefs) { EXPECT_EQ(prefs.getHighScoreName().length(), 2u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder temp;
        PrefImage image;
        c.change(image);
        std::vector<uint8_t> bytes = image.bytes();
        // The magic is not a field of the image, so this case patches the finished bytes, turning
        // the final '3' into '4'.
        if (std::string(c.what) == "fifth magic byte differs") {
            bytes[4] = '4';
        }
        writeBytes(temp.file("PrefSaver.dat"), bytes);
        Preferences prefs(nullptr, temp.folder());
        c.check(prefs);
    }
    // These go through apply() on a store that found no file, so the index is checked without
    // writing one. A store holds such an index as 0, and it can never reach the title table.
    for (int32_t index : {-1, INT32_MAX}) {
        PrefImage image;
        image.musicIndex = index;
        PrefSaverFile file = parsePrefSaver(image.bytes());
        Preferences prefs(nullptr, m_temp.folder());
        prefs.apply(file);
        EXPECT_EQ(prefs.getMusicIndex(), 0) << index;
    }
}

TEST_F(PrefsFileTest, DeletedUserFilesAreDropped) {
    PrefImage image;
    const std::string custom = userFile("custom.png");
    const std::string imported = userFile("imported.png");
    const std::string mine = userFile("mine.bpz");
    // A folder with a puzzle file's name: something exists at the path, but it does not count as a
    // file, so the entry must go as well.
    ASSERT_EQ(::mkdir(m_temp.file("folder.bpz").c_str(), 0700), 0);
    image.pieces[0].selected = 0;
    image.pieces.push_back({custom, 1});
    image.backgrounds = {{imported, 1, 1}, {"Images/backgrounds/new/sky_512.png", 1, 0}};
    image.puzzles = {{mine, 0, 1},
                     {m_temp.file("folder.bpz"), 0, 0},
                     {"Puzzles/default.bpz", 1, 0},
                     // Only 1 marks a built-in set; anything else is checked.
                     {m_temp.file("gone.bpz"), 2, 0}};
    // All the paths are written while their files exist; three files are then deleted before the
    // load, as if the user had removed them between two runs.
    write(image);
    ::remove(custom.c_str());
    ::remove(imported.c_str());
    ::remove(mine.c_str());

    auto prefs = load();
    EXPECT_EQ(prefs->getBloopSets().size(), 3u);
    // The dropped set was the selected one, so the selection falls back to the first entry.
    EXPECT_EQ(prefs->getSelectedBloopSet(), prefs->getBloopSets()[0].get());
    EXPECT_EQ(backgroundPaths(*prefs),
              std::vector<std::string>{"Images/backgrounds/new/sky_512.png"});
    // Of four entries only the built-in one is left: one file was deleted, one path is a folder
    // and one file never existed. The deleted set was current, so the default takes over.
    EXPECT_EQ(puzzlePaths(*prefs), std::vector<std::string>{"Puzzles/default.bpz"});
    EXPECT_STREQ(prefs->getCurrentPuzzleSet()->getPath().c_str(), "Puzzles/default.bpz");
    EXPECT_FALSE(prefs->fileExists(String(m_temp.file("folder.bpz").c_str())));
}

TEST_F(PrefsFileTest, EveryPrefixKeepsTheWholeParts) {
    PrefImage image;
    image.values[0] = 1;
    image.name = "Ann";
    const std::string custom = userFile("c.png");
    image.pieces.push_back({custom, 0});
    image.musicIndex = 3;
    // Each list holds one built-in entry followed by one user entry. The user files live in the
    // fixture's folder, so they still exist while the cut files are loaded from other folders.
    image.backgrounds = {{"Images/backgrounds/new/sky_512.png", 0, 0}, {userFile("i.png"), 1, 1}};
    image.puzzles = {{"Puzzles/blizzard.bpz", 1, 1}, {userFile("u.bpz"), 0, 0}};
    const std::vector<uint8_t> bytes = image.bytes();

    // Where each part ends in the image.
    const size_t nameEnd = 73 + 4 + image.name.size();
    std::vector<size_t> pieceEnds;
    size_t offset = nameEnd + 8;
    for (const PieceEntry& piece : image.pieces) {
        // A piece entry is a 4-byte length, the name and one 4-byte flag; backgrounds and puzzles
        // have two flags and so take 12 bytes besides the path.
        offset += 8 + piece.name.size();
        pieceEnds.push_back(offset);
    }
    const size_t musicEnd = offset + 4;
    const size_t backgroundCountEnd = musicEnd + 4;
    std::vector<size_t> backgroundEnds;
    offset = backgroundCountEnd;
    for (const BackgroundEntry& background : image.backgrounds) {
        offset += 12 + background.path.size();
        backgroundEnds.push_back(offset);
    }
    const size_t puzzleCountEnd = offset + 4;
    std::vector<size_t> puzzleEnds;
    offset = puzzleCountEnd;
    for (const PuzzleEntry& puzzle : image.puzzles) {
        offset += 12 + puzzle.path.size();
        puzzleEnds.push_back(offset);
    }
    // Ties the hand-made sums to the real image; if the layout changed, every expectation below
    // would be measured at the wrong place.
    ASSERT_EQ(offset, bytes.size());

    // Runs up to and including the full size, so the whole file is the last case and serves as the
    // control.
    for (size_t length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        // A new folder for each length, so a ".bad" copy from an earlier round cannot be taken for
        // this one's.
        ScratchFolder temp;
        const std::vector<uint8_t> cut = prefix(bytes, length);
        writeBytes(temp.file("PrefSaver.dat"), cut);
        Preferences prefs(nullptr, temp.folder());
        if (length == bytes.size()) {
            EXPECT_FALSE(exists(temp.file("PrefSaver.dat.bad")));
            EXPECT_EQ(prefs.serialize(), bytes);
            continue;
        }
        // An empty file has nothing worth keeping and gets no copy; from one byte on, the copy
        // must hold exactly the bytes that were found.
        if (length == 0) {
            EXPECT_FALSE(exists(temp.file("PrefSaver.dat.bad")));
        } else {
            EXPECT_EQ(readBytes(temp.file("PrefSaver.dat.bad")), cut);
        }
        ASSERT_NE(prefs.getCurrentPuzzleSet(), nullptr);
        // The magic, the fifteen values and the reserved bytes make 5 + 60 + 8 = 73. Below that no
        // value is taken over, not even those that are whole: value 0 is 1 in the image but reads
        // as 0.
        if (length < 73) {
            EXPECT_TRUE(prefs.areDefaultsInUse());
            EXPECT_EQ(prefs.getValue(0), 0);
            EXPECT_EQ(prefs.getBackgrounds().size(), 36u);
            EXPECT_EQ(prefs.getPuzzleSets().size(), 108u);
            continue;
        }
        EXPECT_FALSE(prefs.areDefaultsInUse());
        EXPECT_EQ(prefs.getValue(0), 1);
        // A name that is cut short is dropped entirely, so "An" never appears.
        EXPECT_STREQ(prefs.getHighScoreName().c_str(), length >= nameEnd ? "Ann" : "");
        // Index 3 is the user's set, after the three defaults. Those are present whether or not
        // their entries were read, so only the fourth changes the count.
        EXPECT_EQ(prefs.getBloopSets().size(), length >= pieceEnds[3] ? 4u : 3u);
        EXPECT_EQ(prefs.getMusicIndex(), length >= musicEnd ? 3 : 0);

        size_t wholeBackgrounds = 0;
        // Counts the entries that end within the cut; one that is partly there is not counted.
        while (wholeBackgrounds < backgroundEnds.size() &&
               length >= backgroundEnds[wholeBackgrounds]) {
            ++wholeBackgrounds;
        }
        const std::vector<std::string> backgrounds = backgroundPaths(prefs);
        // A list that was read to its end is taken as it stands, with no built-in entries added,
        // even if the file breaks off later.
        if (wholeBackgrounds == image.backgrounds.size()) {
            EXPECT_EQ(backgrounds.size(), 2u);
        } else {
            // The whole entries, then every built-in one they lack.
            ASSERT_EQ(backgrounds.size(), wholeBackgrounds + 36u - (wholeBackgrounds > 0 ? 1 : 0));
            for (size_t i = 0; i < wholeBackgrounds; ++i) {
                EXPECT_EQ(backgrounds[i], image.backgrounds[i].path);
            }
        }

        size_t wholePuzzles = 0;
        while (wholePuzzles < puzzleEnds.size() && length >= puzzleEnds[wholePuzzles]) {
            ++wholePuzzles;
        }
        const std::vector<std::string> puzzles = puzzlePaths(prefs);
        // Before the count is whole the list is the built-in one. After it, the same rule as for
        // backgrounds applies, and "blizzard" is the built-in entry that must not appear twice.
        if (length < puzzleCountEnd) {
            EXPECT_EQ(puzzles.size(), 108u);
        } else {
            ASSERT_EQ(puzzles.size(), wholePuzzles + 108u - (wholePuzzles > 0 ? 1 : 0));
            for (size_t i = 0; i < wholePuzzles; ++i) {
                EXPECT_EQ(puzzles[i], image.puzzles[i].path);
            }
        }
        // "blizzard" carries the current flag, so it takes effect as soon as its entry is whole;
        // until then the default is current.
        EXPECT_STREQ(prefs.getCurrentPuzzleSet()->getPath().c_str(),
                     wholePuzzles > 0 ? "Puzzles/blizzard.bpz" : "Puzzles/default.bpz");
    }
}

TEST_F(PrefsFileTest, HostileLengthsAndCounts) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The name's length sits at offset 73.
    auto setWord = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
        // Writes the low byte first, as the file does.
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    const Case cases[] = {
        {"name length FFFFFFFF", [&](std::vector<uint8_t>& b) { setWord(b, 73, 0xFFFFFFFFu); }},
        {"name length 7FFFFFFF", [&](std::vector<uint8_t>& b) { setWord(b, 73, 0x7FFFFFFFu); }},
        {"name length remaining + 1",
         [&](std::vector<uint8_t>& b) {
             // The length field ends at 77, so size - 77 bytes remain, and this asks for one more
             // than that. It is the smallest length that must be refused.
             setWord(b, 73, static_cast<uint32_t>(b.size() - 77 + 1));
         }},
        {"piece count 7FFFFFFF, short body",
         [&](std::vector<uint8_t>& b) {
             // With an empty name the piece count sits at 73 + 4 + 4 = 81. An entry needs at least
             // 8 bytes, so 200 bytes cannot hold this many; a reader that reserved room from the
             // count alone would ask for a huge block.
             setWord(b, 81, 0x7FFFFFFFu);
             b.resize(200);
         }},
        {"piece count FFFFFFFF, short body",
         [&](std::vector<uint8_t>& b) {
             // Read as an int32 this is -1, the count that EdgeCases shows still consumes one
             // entry, but here the body ends early.
             setWord(b, 81, 0xFFFFFFFFu);
             b.resize(200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder temp;
        std::vector<uint8_t> bytes = PrefImage().bytes();
        c.damage(bytes);
        writeBytes(temp.file("PrefSaver.dat"), bytes);
        Preferences prefs(nullptr, temp.folder());
        // The first 73 bytes are untouched, so the values count as loaded, while the lists the
        // reader could not reach are filled with the built-in entries.
        EXPECT_FALSE(prefs.areDefaultsInUse());
        EXPECT_EQ(prefs.getBloopSets().size(), 3u);
        EXPECT_EQ(prefs.getBackgrounds().size(), 36u);
        EXPECT_EQ(prefs.getPuzzleSets().size(), 108u);
        EXPECT_EQ(readBytes(temp.file("PrefSaver.dat.bad")), bytes);
    }
}

TEST_F(PrefsFileTest, FailedSavesKeepTheOldFile) {
    auto prefs = load();
    // The old content is just the five magic bytes, so it cannot be confused with the much longer
    // file that save() would write.
    expectFailedSaveKeepsOld(path(), hex("50 52 46 32 33"), prefs->serialize().size(),
                             [&] { return prefs->save(); });
    // A plain file stands where the store expects its folder, so nothing can be created below it
    // and save() has to report failure.
    writeBytes(m_temp.file("blocked"), hex("00"));
    Preferences blocked(nullptr, String((m_temp.file("blocked") + "/").c_str()));
    EXPECT_FALSE(blocked.save());
}

TEST_F(PrefsFileTest, EditedValuesStartAsTheLoadedOnes) {
    PrefImage image;
    image.values[kPrefMagicChance] = 500;
    write(image);
    auto prefs = load();
    // Nothing has begun an edit here, so the edited copy must already match the loaded values;
    // otherwise a commit could overwrite them with defaults.
    EXPECT_EQ(prefs->getEditedValue(kPrefMagicChance), 500);
}

TEST_F(PrefsFileTest, ApplyReplacesWhatAnEarlierFileGave) {
    PrefImage image;
    image.name = "Ann";
    image.backgrounds = {{"Images/backgrounds/new/sky_512.png", 1, 0}};
    image.puzzles = {{"Puzzles/blizzard.bpz", 1, 1}};
    const PrefSaverFile file = parsePrefSaver(image.bytes());
    auto prefs = load(); // no file: the built-in lists
    prefs->apply(file);
    // The store already held 36 backgrounds and 108 puzzle sets. Equal bytes mean that apply()
    // replaced those lists with one entry each and did not append to them.
    EXPECT_EQ(prefs->serialize(), image.bytes());
    // Parsing no bytes at all brings back the full defaults, and the earlier name must go too.
    prefs->apply(parsePrefSaver(std::vector<uint8_t>()));
    EXPECT_TRUE(prefs->areDefaultsInUse());
    EXPECT_EQ(prefs->getBackgrounds().size(), 36u);
    EXPECT_EQ(prefs->getPuzzleSets().size(), 108u);
    EXPECT_STREQ(prefs->getHighScoreName().c_str(), "");
}

TEST(PrefsDamageTest, DamagedFilesSettleAfterOneLoadAndSave) {
    // A fixed rule for which user files exist, so both passes agree.
    const Preferences::FileExistsCheck exists = [](const String& path) {
        return path.length() % 2 == 0;
    };
    PrefImage image;
    image.name = "Ann";
    image.pieces.push_back({"/u/sheet.png", 1});
    image.pieces.push_back({"/u/sheet1.png", 0});
    image.musicIndex = 6;
    image.backgrounds = {{"Images/backgrounds/new/sky_512.png", 0, 0}, {"/u/bg.jpg", 1, 1}};
    image.puzzles = {{"Puzzles/default.bpz", 1, 0}, {"/u/my.bpz", 0, 1}, {"/u/two.bpz", 0, 0}};
    const std::vector<uint8_t> seed = image.bytes();
    // One load and save in memory: parse the bytes, apply them and return what would be written.
    // Every input, however damaged, must leave a current puzzle set.
    auto pass = [&](const std::vector<uint8_t>& in) {
        Preferences prefs(nullptr, String(), exists);
        prefs.apply(parsePrefSaver(in));
        EXPECT_NE(prefs.getCurrentPuzzleSet(), nullptr);
        return prefs.serialize();
    };
    Mutator mutator(11);
    for (int round = 0; round < 400; ++round) {
        // The first pass may drop or refill entries, so its output can differ from the input. The
        // second must change nothing, or a damaged file would go on changing with each run. Each
        // round damages the seed anew, not the previous result.
        const std::vector<uint8_t> once = pass(mutator.mutate(seed));
        ASSERT_EQ(pass(once), once) << "round " << round;
    }
}
