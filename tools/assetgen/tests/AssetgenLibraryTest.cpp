// The generator's readers and writers: the manifest, puzzle text and
// recipes, the board rules, the BPZ0 layout, and the PNG edge colours.
#include "tests/support/ScratchFile.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/PuzzleSets.h"
#include "tools/assetgen/SoundArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// Feeds small handmade inputs to the manifest reader, the puzzle reader, rules and encoder, the
// canvas and the sound renderer, and checks the values or a piece of the error text that comes
// back. Manifest cases go through a scratch file, the others stay in memory. The puzzle tests
// share the text in kTwoPuzzles, and the rule tests take a fresh board from goodBoard() for each
// case. Expected offsets and sizes of the puzzle format are counted by hand, not taken from the
// encoder.
std::string writeTemp(const std::string& name, const std::string& text) {
    const std::string path = scratchPath(name);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // reader opens the path.
    std::ofstream(path) << text;
    return path;
}

// Tabs part the four fields, path, kind, size and art, and the form of the size depends on the
// kind. That leaves spaces free for use inside a path and between art words: "ui check 1" gives
// three.
TEST(ManifestReader, ReadsEachKindWithItsSize) {
    const std::string path =
        writeTemp("manifest_ok.txt", "# comment\n"
                                     "Images/a.png\tpng\t64x32\tui check 1\n"
                                     "Images/b.jpg\tjpg\t512x512\tbg rose\n"
                                     "Sounds/c.ogg\tsfx\t0.25s\tsfx gong\n"
                                     "BGM/My Song.ogg\tmusic\t45.00s\tmusic 1\n"
                                     "Puzzles/d.bpz\tbpz\t14 crc=0000beef\tpuzzles d\n");
    Manifest m;
    std::string error;
    ASSERT_TRUE(m.load(path, error)) << error;
    ASSERT_EQ(m.entries().size(), 5u);
    EXPECT_EQ(m.entries()[0].m_width, 64);
    EXPECT_EQ(m.entries()[0].m_height, 32);
    EXPECT_EQ(m.entries()[0].m_art.size(), 3u);
    EXPECT_EQ(m.entries()[1].m_kind, MemberKind::Jpg);
    EXPECT_DOUBLE_EQ(m.entries()[2].m_seconds, 0.25);
    EXPECT_EQ(m.entries()[3].m_path, "BGM/My Song.ogg");
    EXPECT_EQ(m.entries()[4].m_puzzleCount, 14);
    EXPECT_EQ(m.entries()[4].m_crc, 0xbeefu);
}

TEST(ManifestReader, RefusesBadLinesNamingTheLine) {
    const struct {
        const char* m_line;
        const char* m_reason;
    } cases[] = {
        {"a.png png 4x4 ui", "expected path"}, // spaces instead of tabs
        {"a.png\tgif\t4x4\tui", "unknown kind"},
        {"a.png\tpng\t4x\tui", "bad size"},
        {"a.png\tpng\t0x4\tui", "bad size"},
        {"a.png\tpng\t4096x4\tui", "bad size"}, // no side over 2048
        {"a.ogg\tsfx\t0.5\tsfx x", "bad size"}, // seconds need their unit
        {"a.bpz\tbpz\t12 crc=zz\tpuzzles a", "bad size"},
        {"a.png\tpng\t4x4\t ", "no art"},
        {"/abs.png\tpng\t4x4\tui", "bad or repeated path"},
        {"../up.png\tpng\t4x4\tui", "bad or repeated path"},
    };
    for (const auto& c : cases) {
        const std::string path =
            writeTemp("manifest_bad.txt", std::string("ok.png\tpng\t1x1\tui\n") + c.m_line + "\n");
        Manifest m;
        std::string error;
        EXPECT_FALSE(m.load(path, error)) << c.m_line;
        EXPECT_NE(error.find(":2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.m_reason), std::string::npos) << error;
    }
    const std::string twice =
        writeTemp("manifest_twice.txt", "a.png\tpng\t1x1\tui\na.png\tpng\t1x1\tui\n");
    Manifest m;
    std::string error;
    EXPECT_FALSE(m.load(twice, error));
}

// Two boards of 10 rows by 8. Rows with a leading space are shifted, and their eighth cell stays
// empty. The first board is its own mirror image: column 0 matches 7 in an unshifted row, and 0
// matches 6 in a shifted one.
const char kTwoPuzzles[] = "puzzle \"Zigzag\" danger=12 shots=60 rows=10 cols=8 sym\n"
                           "R R O O O O R R\n"
                           " R O Y Y Y O R .\n"
                           ". . X . . X . .\n"
                           " . . . . . . . .\n"
                           ". . . . . . . .\n"
                           " . . . . . . . .\n"
                           ". . . . . . . .\n"
                           " . . . . . . . .\n"
                           ". . . . . . . .\n"
                           " . . . . . . . .\n"
                           "\n"
                           "# a comment between puzzles\n"
                           "puzzle \"Plain\" danger=8 shots=40 rows=10 cols=8\n"
                           "G B G B G B G B\n"
                           " B G B G B G B .\n"
                           ". . . . . . . .\n . . . . . . . .\n. . . . . . . .\n . . . . . . . .\n"
                           ". . . . . . . .\n . . . . . . . .\n. . . . . . . .\n . . . . . . . .\n";

TEST(PuzzleText, ReadsHeadersRowsAndKinds) {
    std::vector<PuzzleBoard> boards;
    std::string error;
    ASSERT_TRUE(parsePuzzleText(kTwoPuzzles, "t.txt", boards, error)) << error;
    ASSERT_EQ(boards.size(), 2u);
    const PuzzleBoard& z = boards[0];
    EXPECT_EQ(z.m_name, "Zigzag");
    EXPECT_EQ(z.m_danger, 12);
    EXPECT_EQ(z.m_shots, 60);
    EXPECT_TRUE(z.m_symmetric);
    EXPECT_FALSE(boards[1].m_symmetric);
    EXPECT_EQ(z.at(0, 0), 1); // R
    EXPECT_EQ(z.at(1, 2), 3); // Y on a shifted row: the leading space is not a cell
    EXPECT_EQ(z.at(2, 2), 8); // X
    EXPECT_EQ(z.at(1, 7), 0);
    EXPECT_EQ(checkPuzzle(z, 3), "");
    // written text reads back to the same board
    std::vector<PuzzleBoard> again;
    ASSERT_TRUE(parsePuzzleText(formatPuzzleText(z), "again", again, error)) << error;
    EXPECT_EQ(again[0].m_cells, z.m_cells);
    EXPECT_EQ(again[0].m_symmetric, z.m_symmetric);
}

TEST(PuzzleText, RefusesMalformedPuzzlesNamingTheLine) {
    const struct {
        const char* m_text;
        const char* m_reason;
    } cases[] = {
        {"puzzle Zig danger=6 shots=40 rows=1 cols=2\nR R\n", "double quotes"},
        {"puzzle \"A\" danger=6 shots=40 rows=1 cols=2 colour=red\nR R\n", "unknown field"},
        {"puzzle \"A\" danger=6 shots=40 cols=2\nR R\n", "rows and cols"},
        {"puzzle \"A\" danger=6 shots=40 rows=1 cols=2\nR Q\n", "unknown cell"},
        {"puzzle \"A\" danger=6 shots=40 rows=1 cols=2\nR\n", "expected 2 cells"},
        {"puzzle \"A\" danger=6 shots=40 rows=1 cols=2\nR R R\n", "too many cells"},
        {"puzzle \"A\" danger=6 shots=40 rows=2 cols=2\nR R\n", "ends early"},
        {"R R\n", "expected a puzzle header"},
    };
    for (const auto& c : cases) {
        std::vector<PuzzleBoard> boards;
        std::string error;
        EXPECT_FALSE(parsePuzzleText(c.m_text, "bad.txt", boards, error)) << c.m_text;
        EXPECT_NE(error.find("bad.txt:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.m_reason), std::string::npos) << error;
    }
}

// Returns a new copy of the Zigzag board at each call, so a case can damage it without touching
// the next.
PuzzleBoard goodBoard() {
    std::vector<PuzzleBoard> boards;
    std::string error;
    parsePuzzleText(kTwoPuzzles, "t.txt", boards, error);
    return boards[0];
}

TEST(PuzzleRules, EachBrokenRuleIsNamed) {
    struct Case {
        const char* m_what;
        void (*m_break)(PuzzleBoard&);
        const char* m_reason;
    };
    const Case cases[] = {
        {"long name", [](PuzzleBoard& b) { b.m_name = "Elevenchars"; }, "1 to 10"},
        {"empty name", [](PuzzleBoard& b) { b.m_name.clear(); }, "1 to 10"},
        {"danger 5", [](PuzzleBoard& b) { b.m_danger = 5; }, "danger"},
        {"danger 17", [](PuzzleBoard& b) { b.m_danger = 17; }, "danger"},
        {"shots 39", [](PuzzleBoard& b) { b.m_shots = 39; }, "shots"},
        {"shots 301", [](PuzzleBoard& b) { b.m_shots = 301; }, "shots"},
        {"kind 9", [](PuzzleBoard& b) { b.m_cells[0] = 9; }, "kind above 8"},
        {"shifted row's last cell", [](PuzzleBoard& b) { b.m_cells[1 * 8 + 7] = 2; }, "last cell"},
        // a piece on row 6 of 10 leaves only 3 empty rows below
        {"too low",
         [](PuzzleBoard& b) {
             // Cells of the same column in neighbouring rows touch whichever row is shifted, so
             // this chain hangs from the top and does not trip the floating rule.
             for (int r = 2; r <= 6; ++r) {
                 b.m_cells[static_cast<size_t>(r * 8 + 2)] = 1;
             }
         },
         "4 empty rows"},
        // (4,4) touches nothing above or beside it
        {"floating", [](PuzzleBoard& b) { b.m_cells[4 * 8 + 4] = 4; }, "does not hang"},
        {"not mirrored", [](PuzzleBoard& b) { b.m_cells[0] = 5; }, "not mirrored"},
        {"one colour",
         [](PuzzleBoard& b) {
             // Kind 8 is left on the board. The case therefore also shows that it is no colour: if
             // it were, kinds 1 and 8 would make the two that are asked for.
             for (auto& k : b.m_cells) {
                 if (k != 0 && k != 8) {
                     k = 1;
                 }
             }
         },
         "too few colours"},
    };
    // Some changes break the mirror rule as well, such as cell 0 turned to 9 while its partner
    // stays 1; the text must still name the reason listed.
    for (const Case& c : cases) {
        PuzzleBoard b = goodBoard();
        c.m_break(b);
        const std::string why = checkPuzzle(b, 2);
        EXPECT_NE(why.find(c.m_reason), std::string::npos) << c.m_what << ": got '" << why << "'";
    }
    // two colours are enough only where the set allows them
    PuzzleBoard two = goodBoard();
    // Turning kind 3 into 2 leaves kinds 1 and 2. Equal cells change alike, so the board stays
    // mirrored and only the colour count differs.
    for (auto& k : two.m_cells) {
        if (k == 3) {
            k = 2;
        }
    }
    EXPECT_EQ(checkPuzzle(two, 2), "");
    EXPECT_NE(checkPuzzle(two, 3), "");
}

// Runs 8 families, 12 seeds and both mirror settings, 192 boards. The seed also spreads the sizes:
// rows 10 to 14, columns 8 to 17, colours 3 to 7; seed 9, for one, gives 14 rows, 17 columns and 7
// colours.
TEST(PuzzleFamilies, EverySuggestionKeepsTheRules) {
    for (const char* family :
         {"diamond", "chevron", "ring", "heart", "stripes", "pyramid", "chain", "islands"}) {
        for (int seed = 1; seed <= 12; ++seed) {
            for (const bool sym : {true, false}) {
                PuzzleBoard b;
                const int rows = 10 + seed % 5, cols = 8 + seed % 10, colours = 3 + seed % 5;
                ASSERT_TRUE(suggestPuzzle(family, rows, cols, colours, seed % 3, seed, sym, b));
                b.m_name = "Try";
                EXPECT_EQ(checkPuzzle(b, 3), "") << family << " seed " << seed << "\n"
                                                 << drawPuzzle(b);
            }
        }
    }
    PuzzleBoard b;
    // An unknown family, then 9 rows and 18 columns, each one step outside the accepted range.
    EXPECT_FALSE(suggestPuzzle("spiral", 10, 8, 3, 0, 1, false, b));
    EXPECT_FALSE(suggestPuzzle("ring", 9, 8, 3, 0, 1, false, b));
    EXPECT_FALSE(suggestPuzzle("ring", 10, 18, 3, 0, 1, false, b));
}

TEST(PuzzleRecipes, ReadsRangesAndRefusesNonsense) {
    std::vector<PuzzleRecipe> recipes;
    std::string error;
    ASSERT_TRUE(parseRecipes("# sets\nfoo families=ring,heart rows=10-12 cols=8-9 colours=2-3 "
                             "skulls=0-1 count=15 seed=77\n",
                             "r.txt", recipes, error))
        << error;
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].m_families.size(), 2u);
    EXPECT_EQ(recipes[0].m_maxRows, 12);
    EXPECT_EQ(recipes[0].m_minColours, 2);
    EXPECT_EQ(recipes[0].m_count, 15);
    EXPECT_EQ(recipes[0].m_seed, 77u);
    // Each text has one thing wrong: an unknown family, a count just outside 12 to 20, rows or
    // columns out of range, a range that runs backwards, an unknown field, or no families at all.
    for (const char* bad :
         {"foo families=spiral count=12", "foo families=ring count=11",
          "foo families=ring count=21", "foo families=ring rows=9-12 count=12",
          "foo families=ring cols=8-18 count=12", "foo families=ring rows=12-10 count=12",
          "foo families=ring count=12 colour=3", "foo count=12"}) {
        recipes.clear();
        EXPECT_FALSE(parseRecipes(bad, "r.txt", recipes, error)) << bad;
        EXPECT_NE(error.find("r.txt:1: "), std::string::npos) << error;
    }
}

TEST(PuzzleFile, RecordsLieBackToBackAfterTheOffsets) {
    PuzzleBoard b;
    b.m_name = "Tiny";
    b.m_rows = 5;
    b.m_columns = 3;
    b.m_danger = 7;
    b.m_shots = 99;
    // 5 rows by 3 make 15 cells; a mark in the last one shows where the record ends. The record
    // starts at 12, and 4 + 4 + 16 bytes precede the cells, so the mark lies at 36 + 14 = 50.
    b.m_cells.assign(15, 0);
    b.m_cells[14] = 8;
    const std::vector<uint8_t> one = encodePuzzleSet({b});
    ASSERT_EQ(one.size(), 51u); // 8 + 4 offsets + 4 + 4 name + 16 + 15 cells
    EXPECT_EQ(std::string(one.begin(), one.begin() + 4), "BPZ0");
    // Numbers are stored with the low byte first, so for values under 256 one byte is enough to
    // check.
    EXPECT_EQ(one[4], 1);
    EXPECT_EQ(one[8], 12);
    EXPECT_EQ(one[12], 4);
    EXPECT_EQ(std::string(one.begin() + 16, one.begin() + 20), "Tiny");
    EXPECT_EQ(one[20], 5);
    EXPECT_EQ(one[24], 3);
    EXPECT_EQ(one[28], 7);
    EXPECT_EQ(one[32], 99);
    EXPECT_EQ(one[50], 8);
    const std::vector<uint8_t> two = encodePuzzleSet({b, b});
    // Two offsets move the first record to 8 + 2 * 4 = 16; each record takes 4 + 4 + 16 + 15 = 39
    // bytes, so the second starts at 55.
    EXPECT_EQ(two[8], 16);
    EXPECT_EQ(two[12], 16 + 39);
    EXPECT_EQ(two.size(), 16u + 2 * 39);
    // An empty set still makes a file: the magic and a count of 0.
    const std::vector<uint8_t> none = encodePuzzleSet({});
    EXPECT_EQ(none.size(), 8u);
}

// Cairo keeps premultiplied pixels; the file must hold straight colour,
// and fully transparent pixels the colour next to them, never black.
TEST(CanvasPixels, StraightColourAndNoDarkFringe) {
    Canvas c(8, 1);
    // Half opacity stores about half of each channel, so reading back must divide by alpha again;
    // the rounding on the way may cost up to 2 steps. Alpha is 0.5 * 255, rounded to 128.
    c.fillRect(0, 0, 2, 1, rgb255(200, 100, 50), 0.5);
    const std::vector<uint8_t> px = c.rgba();
    EXPECT_NEAR(px[0], 200, 2);
    EXPECT_NEAR(px[1], 100, 2);
    EXPECT_NEAR(px[2], 50, 2);
    EXPECT_NEAR(px[3], 128, 1);
    // Pixel 1 is the last painted one, and its colour starts at byte 4. The colour has to reach
    // all six clear pixels to its right, not just the nearest.
    for (int x = 2; x < 8; ++x) {
        EXPECT_EQ(px[x * 4 + 3], 0) << x;
        EXPECT_EQ(px[x * 4], px[4]) << x;
        EXPECT_EQ(px[x * 4 + 1], px[5]) << x;
    }
    // With nothing visible there is no colour to spread, so the bytes stay 0.
    Canvas empty(3, 3);
    for (const uint8_t v : empty.rgba()) {
        EXPECT_EQ(v, 0);
    }
}

} // namespace

namespace {

// Effects start and stop on silence, through 5 ms fades, so no click
// is heard when one is cut in or ends.
TEST(EffectSound, FadesInAndOutWithoutAClick) {
    for (const char* recipe :
         {"sfx cannon_fire", "sfx please", "retro gong", "retro bloop_stick"}) {
        ManifestEntry e;
        e.m_path = std::string("Themes/default/Sounds/") + recipe;
        e.m_kind = MemberKind::Effect;
        e.m_seconds = 0.4;
        e.m_art = {std::string(recipe).substr(0, std::string(recipe).find(' ')),
                   std::string(recipe).substr(std::string(recipe).find(' ') + 1)};
        int channels = 0, rate = 0;
        std::string error;
        const std::vector<float> s = renderSound(e, channels, rate, error);
        ASSERT_EQ(s.size(), static_cast<size_t>(0.4 * 44100)) << recipe << error;
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(rate, 44100);
        EXPECT_EQ(s.front(), 0.0f) << recipe;
        EXPECT_NEAR(s.back(), 0.0f, 1e-4) << recipe;
        // 5 ms at 44100 per second is 220 samples, the half being cut off. Sample i from either
        // end may reach at most (i + 1) / 220 of full scale, so the first stays under 0.0046 and
        // sample 219 may reach 1.
        const size_t fade = 44100 * 5 / 1000;
        for (size_t i = 0; i < fade; ++i) {
            ASSERT_LE(std::fabs(s[i]), static_cast<float>(i + 1) / fade) << recipe << " at " << i;
            ASSERT_LE(std::fabs(s[s.size() - 1 - i]), static_cast<float>(i + 1) / fade) << recipe;
        }
        // Without a floor for the peak, pure silence would pass the fade checks above.
        float peak = 0;
        for (const float v : s) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.5f) << recipe << ": too quiet";
    }
}

} // namespace
