// The puzzle-set document: the edits of one visit as a table of steps, the
// file it writes, and what a load or a save that fails leaves behind (the
// set on screen and the file on disk exactly as they were, one message).

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "editor/PuzzleEditState.h"
#include "editor/PuzzleSetDocument.h"
#include "editor/PuzzleSizeDialog.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "tests/editor/EditorHarness.h"
#include "ui/BWButton.h"

namespace {

using records_test::hex;
using records_test::readBytes;
using records_test::writeBytes;

// Overwrites four bytes in place, lowest byte first, so 31 becomes 1f 00 00 00. It doesn't grow
// the vector: at + 3 must lie inside it.
void putWord(Bytes& bytes, size_t at, uint32_t word) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

TEST(DocumentTest, TheEditsOfAVisitStepByStep) {
    EditorWorld world;
    PuzzleSetDocument doc(world.app());
    const std::string file = world.file("steps.bpz");
    // The steps run in order on one document, and each state builds on the step before, so
    // inserting or moving a step changes the states after it. A state gives the open board first,
    // row by row, and then the stored records after each bar. Cell kinds are printed in decimal
    // without padding, so the row 0012 is 0, 0, 12.
    const struct Step {
        const char* name;
        std::function<void()> action;
        std::string state;
    } steps[] = {
        {"a new document", [] {}, "count 0, index 0, -1x-1, '' d10, saved, file '', board "},
        {"a board on the new-puzzle slot is not stored yet", [&] { doc.newPuzzle(5, 3); },
         "count 1, index 0, 5x3, '' d10, unsaved, file '', board 000/000/000/000/000/"},
        {"painting over a piece replaces it, kind 13 empties a cell",
         [&] {
             // Cell (0, 1) takes 2 and then 8, so row 0 ends as 180. Cell (1, 2) takes 5 and is
             // emptied again, so row 1 stays 000.
             doc.setCell(0, 0, 1);
             doc.setCell(0, 1, 2);
             doc.setCell(0, 1, 8);
             doc.setCell(CellCoord(1, 2), 5);
             doc.setCell(1, 2, PuzzleSetDocument::kEraser);
             doc.setCell(4, 2, 12);
         },
         "count 1, index 0, 5x3, '' d10, unsaved, file '', board 180/000/000/000/0012/"},
        {"a rename", [&] { doc.setName(String("Zig")); },
         "count 1, index 0, 5x3, 'Zig' d10, unsaved, file '', board 180/000/000/000/0012/"},
        {"moving on stores the new puzzle with 500 shots", [&] { doc.select(1); },
         "count 1, index 1, -1x-1, '' d10, unsaved, file '', board "
         " | Zig 5x3 d10 s500 1800000000000012'"},
        {"back to it, its danger raised",
         [&] {
             // The new danger shows on the open board as d25 while the stored record still says
             // d10: an edit reaches the record when another puzzle is selected or the set is
             // saved.
             doc.select(0);
             doc.setDangerIncrements(25);
         },
         "count 1, index 0, 5x3, 'Zig' d25, unsaved, file '', board 180/000/000/000/0012/"
         " | Zig 5x3 d10 s500 1800000000000012'"},
        {"the new-puzzle slot keeps the danger shown before", [&] { doc.select(1); },
         "count 1, index 1, -1x-1, '' d25, unsaved, file '', board "
         " | Zig 5x3 d25 s500 1800000000000012'"},
        {"a puzzle made there starts with it",
         [&] {
             // Cell (2, 3) on four columns is number 2 * 4 + 3 = 11 in the record, which is where
             // the 9 appears. Selecting 0 then stores the board as a second record.
             doc.newPuzzle(6, 4);
             doc.setCell(2, 3, 9);
             doc.select(0);
         },
         "count 2, index 0, 5x3, 'Zig' d25, unsaved, file '', board 180/000/000/000/0012/"
         " | Zig 5x3 d25 s500 1800000000000012' |  6x4 d25 s500 000000000009000000000000"},
        {"selecting the open puzzle again rebuilds it from its record",
         [&] {
             // The 4 painted here is gone afterwards from both the board and the record: choosing
             // the puzzle that is already open doesn't store the board first.
             doc.setCell(3, 0, 4);
             doc.select(0);
         },
         "count 2, index 0, 5x3, 'Zig' d25, unsaved, file '', board 180/000/000/000/0012/"
         " | Zig 5x3 d25 s500 1800000000000012' |  6x4 d25 s500 000000000009000000000000"},
        {"a save names the file and marks the set saved", [&] { doc.saveAs(String(file.c_str())); },
         "count 2, index 0, 5x3, 'Zig' d25, saved, file '" + std::string(file) +
             "', board 180/000/000/000/0012/"
             " | Zig 5x3 d25 s500 1800000000000012' |  6x4 d25 s500 000000000009000000000000"},
        {"erasing an empty cell changes no cell but the set is unsaved",
         [&] { doc.eraseCell(3, 1); },
         "count 2, index 0, 5x3, 'Zig' d25, unsaved, file '" + std::string(file) +
             "', board 180/000/000/000/0012/"
             " | Zig 5x3 d25 s500 1800000000000012' |  6x4 d25 s500 000000000009000000000000"},
        {"a save with a new puzzle on the slot appends it first",
         [&] {
             // With two stored puzzles, index 2 is the new-puzzle slot. The save stores the open
             // board before it writes, so the count goes to 3 and the file has the new puzzle too.
             doc.select(2);
             doc.newPuzzle(5, 3);
             doc.setCell(0, 0, 7);
             doc.save();
         },
         "count 3, index 2, 5x3, '' d25, saved, file '" + std::string(file) +
             "', board 700/000/000/000/000/"
             " | Zig 5x3 d25 s500 1800000000000012' |  6x4 d25 s500 000000000009000000000000"
             " |  5x3 d25 s500 700000000000000"},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(describe(doc), step.state) << step.name;
    }
    // Reading the file back with the reader alone shows what is on disk, independent of what the
    // document holds in memory.
    const std::unique_ptr<PuzzleArray> saved = readPuzzleSetFile(String(file.c_str()));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->getCount(), 3);
    EXPECT_EQ(describe(saved->at(0)), "Zig 5x3 d25 s500 1800000000000012'");
    EXPECT_EQ(describe(saved->at(2)), " 5x3 d25 s500 700000000000000");
}

TEST(DocumentTest, WithoutABoardEveryPointIsNoCellAndEditsDoNothing) {
    EditorWorld world;
    PuzzleSetDocument doc(world.app());
    for (const auto& point : {std::pair<int, int>{0, 0}, {31, 31}, {-1, 5}, {100000, 3}}) {
        EXPECT_EQ(doc.cellAt(point.first, point.second), CellCoord(-1, -1));
    }
    doc.setCell(0, 0, 1);
    doc.eraseCell(0, 0);
    // An edit without a board must not mark the set unsaved, or leaving an untouched editor would
    // ask to save.
    EXPECT_TRUE(doc.isSaved());
    EXPECT_EQ(doc.getCellKind(0, 0), 0);

    // On a 5 x 3 board the rectangle is 3.5 cells wide and 5 rows high; the
    // half cell of the unshifted rows clamps to the last column.
    doc.newPuzzle(5, 3);
    // Cells are 64 wide and high, so the rectangle is 224 by 320 and its right and bottom edges
    // are already outside. In row 0, 223 / 64 gives 3, which is clamped to column 2. Row 1 is
    // shifted by 32, so there (223 - 32) / 64 gives 2 directly.
    const struct {
        int x, y;
        CellCoord cell;
    } points[] = {
        {0, 0, {0, 0}},     {223, 0, {0, 2}}, {224, 0, {-1, -1}}, {0, 319, {4, 0}},
        {0, 320, {-1, -1}}, {40, 64, {1, 0}}, {223, 64, {1, 2}},  {-1, 0, {-1, -1}},
    };
    for (const auto& p : points) {
        EXPECT_EQ(doc.cellAt(p.x, p.y), p.cell) << p.x << ", " << p.y;
    }
}

// One puzzle "Duck", 5 rows x 3 columns, danger 7, 500 shots, cells 0..12, 0, 1.
const char* const kExampleHex = "42505a30 01000000 0c000000"
                                "04000000 4475636b 05000000 03000000 07000000 f4010000"
                                "00010203 04050607 08090a0b 0c0001";

TEST(DocumentTest, TheSmallestExampleBuiltByHandSavesToItsFiftyOneBytes) {
    EditorWorld world;
    PuzzleSetDocument doc(world.app());
    doc.newPuzzle(5, 3);
    doc.setName(String("Duck"));
    doc.setDangerIncrements(7);
    // The cells are filled row by row, the order in which the record stores them. i % 13 covers
    // the kinds 0 to 12 and then starts again with 0 and 1.
    for (int i = 0; i < 15; ++i) {
        doc.setCell(i / 3, i % 3, static_cast<uint8_t>(i % 13));
    }
    const std::string path = world.file("duck.bpz");
    ASSERT_TRUE(doc.saveAs(String(path.c_str())));
    // The 51 bytes are 8 of header, 4 for the one offset, 4 + 4 for the name, 16 for the four
    // numbers and 15 cells. The offset 12 is counted from the start of the file.
    EXPECT_EQ(readBytes(path), hex(kExampleHex));
}

TEST(DocumentTest, ALoadedSetSavesBackEqualButForTheOneFieldChanged) {
    EditorWorld world;
    std::vector<Puzzle> puzzles;
    // The shot counts 77 and 120 differ from the 500 that a new puzzle gets, so a save that filled
    // in the default would show up.
    puzzles.push_back(puzzleOf("First", 6, 5, 12, 77));
    puzzles.push_back(puzzleOf("Second", 20, 20, 30, 120));
    puzzles.push_back(puzzleOf("Third", 5, 3, 50, 500));
    const Bytes fixture = serializePuzzleSet(PuzzleArray(std::move(puzzles)));
    const std::string in = world.file("in.bpz");
    const std::string out = world.file("out.bpz");
    writeBytes(in, fixture);

    PuzzleSetDocument doc(world.app());
    ASSERT_TRUE(doc.load(String(in.c_str())));
    EXPECT_TRUE(doc.isSaved());
    // Loading doesn't take over the path as the document's file name, so the test saves with an
    // explicit one.
    EXPECT_EQ(doc.getFileName(), String());
    EXPECT_EQ(doc.getCount(), 3);
    EXPECT_EQ(doc.getName(), String("First"));
    doc.select(1);
    doc.setDangerIncrements(31);
    // Moving on from puzzle 1 stores its new danger in the record; the save then runs with puzzle
    // 2 open and unchanged.
    doc.select(2);
    ASSERT_TRUE(doc.saveAs(String(out.c_str())));

    // Puzzle 2's record starts after the header, three offsets and record 1
    // (5 + 30 + 20 bytes); its danger follows the name and two sizes.
    const size_t danger = 8 + 12 + (5 + 30 + 20) + 4 + 6 + 8;
    Bytes expected = fixture;
    putWord(expected, danger, 31);
    EXPECT_EQ(readBytes(out), expected);
}

// The document, widgets and dialog of an editor in the middle of some work,
// as one line, to compare before and after a failed load or save.
std::string editorState(EditorWorld& world) {
    // The description covers only the document, so whether the size dialog is up is added by hand.
    return describe(*world.doc()) +
           (world.editor->getSizeDialog()->isShown() ? " +dialog" : " -dialog");
}

TEST(DocumentTest, ALoadThatFailsLeavesTheOpenSetAndTheDialogAsTheyWere) {
    EditorWorld world;
    const Bytes good = setFile(2);
    // Record 0 of the good file: name length at 16, rows at 22, cells from 38.
    struct Case {
        std::string name;
        std::function<Bytes()> bytes;
    };
    // Returns a function that copies the good file and damages the copy, so no damage carries over
    // to the next case. The function refers to good, which must outlive it. With byte set, one
    // byte is replaced instead of a word.
    const auto damaged = [&good](size_t at, uint32_t word, bool byte = false) {
        return [&good, at, word, byte] {
            Bytes bytes = good;
            if (byte) {
                bytes[at] = static_cast<uint8_t>(word);
            } else {
                putWord(bytes, at, word);
            }
            return bytes;
        };
    };
    std::vector<Case> cases;
    for (size_t i = 0; i < 4; ++i) {
        cases.push_back({"magic byte " + std::to_string(i), damaged(i, 'x', true)});
    }
    cases.push_back({"count -1", damaged(4, 0xFFFFFFFFu)});
    cases.push_back({"count 1001", damaged(4, 1001)});
    // Position 12 holds the offset of the second record. An offset equal to the file size is the
    // smallest one with no byte behind it.
    cases.push_back({"an offset past the end", damaged(12, static_cast<uint32_t>(good.size()))});
    cases.push_back({"a name length past the end", damaged(16, 0x00100000u)});
    cases.push_back({"rows 0", damaged(22, 0)});
    // Position 40 is the third cell. 13 is the eraser when painting, but a file may hold only
    // kinds 0 to 12.
    cases.push_back({"a cell of 13", damaged(40, 13, true)});
    cases.push_back(
        {"a truncated record", [&good] { return Bytes(good.begin(), good.end() - 7); }});

    world.openWithBoard();
    PuzzleSetDocument* doc = world.doc();
    doc->setCell(0, 0, 3);
    doc->setName(String("Mine"));
    const std::string folder = world.file("folder.bpz");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = world.file("fifo.bpz");
    // A plain open of a FIFO for reading waits until somebody opens it for writing, so a load that
    // didn't turn it away would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::pair<std::string, std::string>> paths;
    for (const Case& c : cases) {
        // The damaged cases share one path; the loop below writes each case's bytes just before it
        // loads them.
        const std::string path = world.file("damaged.bpz");
        paths.push_back({c.name, path});
    }
    paths.push_back({"a missing file", world.file("missing.bpz")});
    paths.push_back({"a folder", folder});
    paths.push_back({"a FIFO", fifo});

    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].first);
        // The first entries of paths match cases by index. The last three are a missing file, a
        // folder and a FIFO, which have no bytes to write.
        if (i < cases.size()) {
            writeBytes(paths[i].second, cases[i].bytes());
        }
        // Half of them from over the size dialog.
        if (i % 2 == 1) {
            world.runMenuItem("Resize Puzzle...");
        } else {
            world.editor->getSizeDialog()->hide();
        }
        const std::string before = editorState(world);
        // Each path is tried by a direct call and then through the menu and the file panel. The
        // box is closed after each try, so that the count of 1 means one message per failure and
        // not one left over.
        EXPECT_FALSE(doc->load(String(paths[i].second.c_str())));
        EXPECT_EQ(world.shownTexts("Loading failed."), 1);
        world.closeBoxes();
        world.runMenuItem("Open Puzzle Set...");
        world.choose(paths[i].second);
        EXPECT_EQ(world.shownTexts("Loading failed."), 1);
        world.closeBoxes();
        EXPECT_EQ(editorState(world), before);
    }

    // A good file replaces the set and closes the dialog.
    writeBytes(world.file("good.bpz"), good);
    world.runMenuItem("Open Puzzle Set...");
    world.choose(world.file("good.bpz"));
    EXPECT_EQ(world.shownTexts("Loading failed."), 0);
    // The last round of the loop had an odd index, 13, and left the size dialog open, so this does
    // see it being closed.
    EXPECT_FALSE(world.editor->getSizeDialog()->isShown());
    EXPECT_EQ(doc->getCount(), 2);
    EXPECT_EQ(doc->getName(), String("P1"));
    EXPECT_TRUE(doc->isSaved());
}

// While it lives, files this process writes stop at bytes: a write past them fails as on a full
// disk (SIGXFSZ ignored, so the failure is seen instead of ending the test).
class FileSizeLimit {
public:
    // The signal is ignored before the limit is set, so no write can meet the limit while the
    // signal would still end the process. Only the soft limit is lowered; with the hard limit
    // kept, the destructor may raise it again. set() stays false for 0 or when the call fails.
    explicit FileSizeLimit(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        const struct rlimit cap = {bytes, m_old.rlim_max};
        m_set = bytes != 0 && setrlimit(RLIMIT_FSIZE, &cap) == 0;
    }
    ~FileSizeLimit() {
        // The limit goes back first and the signal handler second, the reverse of the constructor,
        // for the same reason.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the limit when it is destroyed, while the first object still counts on
    // it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    struct rlimit m_old = {};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};

// lstat doesn't follow links, so this is true only if the FIFO itself is still at the path and no
// save has put a regular file there.
bool isFifo(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST(DocumentTest, ASaveThatFailsKeepsTheOldFileAndTheEditorUntilAGoodOne) {
    enum Target { kUnderThePlainFile, kThePlainFile, kAFifo, kALinkToAFifo };
    // Each row makes the save fail at a different point: the path, the size check, the write
    // itself or the kind of file already there.
    const struct {
        const char* name;
        bool overTheCap;
        Target target;
        rlim_t fileLimit; // 0: none
    } cases[] = {
        {"a path under a plain file", false, kUnderThePlainFile, 0},
        {"a set over the reader's cap", true, kThePlainFile, 0},
        {"a write that runs out of room", false, kThePlainFile, 60},
        {"a FIFO in the file's place", false, kAFifo, 0},
        {"a link to a FIFO", false, kALinkToAFifo, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because each one ends by leaving the editor.
        EditorWorld world;
        world.openWithBoard();
        PuzzleSetDocument* doc = world.doc();
        doc->setCell(2, 2, 4);
        const std::string plain = world.file("plain");
        const Bytes old = setFile(1);
        writeBytes(plain, old);
        const std::string fifo = world.file("pipe");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const std::string link = world.file("link.bpz");
        ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
        // The first target uses a regular file as a folder, so nothing can be created below it.
        const std::string target = c.target == kUnderThePlainFile ? plain + "/mine.bpz"
                                   : c.target == kThePlainFile    ? plain
                                   : c.target == kAFifo           ? fifo
                                                                  : link;
        if (c.overTheCap) {
            // The name alone takes 4 MiB, before any other byte of the file is counted.
            doc->setName(String(std::string(4 * 1024 * 1024, 'n').c_str()));
        }
        const std::string before = describe(*doc);
        std::unique_ptr<FileSizeLimit> limit;
        if (c.fileLimit != 0) {
            // The limit holds for the whole process, so it starts only after the fixture files are
            // written. It sits in a pointer so that it can be lifted before the good save at the
            // end.
            limit.reset(new FileSizeLimit(c.fileLimit));
            ASSERT_TRUE(limit->set());
        }

        // A plain save.
        world.runMenuItem("Save Puzzle Set...");
        world.choose(target);
        EXPECT_EQ(world.shownTexts("Saving failed."), 1);
        world.closeBoxes();
        EXPECT_FALSE(doc->saveAs(String(target.c_str())));
        EXPECT_EQ(world.shownTexts("Saving failed."), 1);
        world.closeBoxes();

        // The exit flow stays.
        world.runMenuItem("Exit Puzzle Editor");
        world.choose(target);
        // Leaving would take effect only once the world has settled, so checking earlier could
        // miss an editor that goes away in spite of the failure.
        world.settle();
        EXPECT_EQ(world.shownTexts("Saving failed."), 1);
        world.closeBoxes();
        EXPECT_TRUE(world.inEditor());
        EXPECT_FALSE(world.inMenu());
        EXPECT_EQ(readBytes(plain), old);
        EXPECT_TRUE(isFifo(fifo));
        // A save that fails half way must also clean up what it wrote next to the target, not just
        // leave the target alone.
        EXPECT_FALSE(records_test::hasTemporaries(fifo));
        EXPECT_FALSE(records_test::hasTemporaries(plain));
        EXPECT_EQ(describe(*world.doc()), before);
        limit.reset();

        // A good path saves and leaves.
        doc->setName(String("Fine"));
        // The new name also replaced the 4 MiB one, so the set fits again in the case that was
        // over the cap.
        world.runMenuItem("Exit Puzzle Editor");
        world.choose(world.file("fine.bpz"));
        world.settle();
        EXPECT_TRUE(world.inMenu());
        EXPECT_FALSE(world.inEditor());
        const std::unique_ptr<PuzzleArray> saved =
            readPuzzleSetFile(String(world.file("fine.bpz").c_str()));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->at(0).getName(), String("Fine"));
    }
}

TEST(DocumentTest, AFailedSaveOfASavedSetLeavesItUnsavedSoLeavingAsks) {
    EditorWorld world;
    world.openEditor();
    writeBytes(world.file("set.bpz"), setFile(2));
    world.runMenuItem("Open Puzzle Set...");
    world.choose(world.file("set.bpz"));
    ASSERT_TRUE(world.doc()->isSaved());
    // Kept to show that a failed save doesn't take over the name of its target.
    const String fileName = world.doc()->getFileName();
    const std::string fifo = world.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    world.runMenuItem("Save Puzzle Set...");
    world.choose(fifo);
    EXPECT_EQ(world.shownTexts("Saving failed."), 1);
    // The set was saved before this attempt and nothing was edited since, so the failed save alone
    // has cleared the mark.
    EXPECT_FALSE(world.doc()->isSaved());
    EXPECT_EQ(world.doc()->getFileName(), fileName);
    EXPECT_TRUE(isFifo(fifo));
    world.closeBoxes();

    // Only the difference matters, because the open and save panels before this have been counted
    // already.
    const int panels = world.panelsRequested();
    world.runMenuItem("Exit Puzzle Editor");
    EXPECT_EQ(world.panelsRequested(), panels + 1) << "leaving did not ask to save";
    // Cancelling the panel leaves without saving; it doesn't keep the editor open.
    world.cancelPanel();
    world.settle();
    EXPECT_TRUE(world.inMenu());
}

TEST(DocumentTest, ABoxStillOpenWhenTheEditorIsLeftGoesWithIt) {
    // Each way out of the editor, taken with "Saving failed." still up.
    const struct {
        const char* what;
        std::function<void(EditorWorld&)> leave;
    } ways[] = {
        {"the bar's exit, the save panel cancelled",
         [](EditorWorld& world) {
             world.runMenuItem("Exit Puzzle Editor");
             world.cancelPanel();
         }},
        {"the bar's exit, saved to a good file",
         [](EditorWorld& world) {
             world.runMenuItem("Exit Puzzle Editor");
             world.choose(world.file("good.bpz"));
         }},
        {"Cancel on the size dialog of an empty set",
         [](EditorWorld& world) {
             // Emptying the set first is what makes Cancel a way out: with no puzzle to go back
             // to, the dialog closes the editor too.
             world.doc()->clear();
             world.runMenuItem("Resize Puzzle...");
             world.editor->getSizeDialog()->getCancelButton()->click(world.app(), 1);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        EditorWorld world;
        // Taken while the menu is still on screen, before the editor opens, as the state that
        // leaving has to restore.
        const std::string menuLists = world.lists();
        world.openWithBoard();
        world.doc()->setCell(1, 1, 3);
        world.runMenuItem("Save Puzzle Set...");
        // The folder doesn't exist, so this save fails and puts up the box that stays open while
        // the editor is left.
        world.choose(world.file("missing/set.bpz"));
        ASSERT_EQ(world.shownTexts("Saving failed."), 1);

        way.leave(world);
        world.settle();
        ASSERT_TRUE(world.inMenu());
        EXPECT_EQ(world.shownTexts("Saving failed."), 0) << "the box stayed over the menu";
        // Nothing of the box is left to draw or to take the menu's input.
        EXPECT_EQ(world.lists(), menuLists);
        EXPECT_EQ(world.shownTexts("Ok"), 0);
    }
}

} // namespace
