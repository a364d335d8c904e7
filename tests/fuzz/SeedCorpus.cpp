// Writes the starting corpus of every fuzz target: files the game itself
// saves, from a first run and from a well-used one, so that the fuzzer starts
// from the layouts that matter instead of finding each magic on its own.
// Puzzle sets: the smallest interesting one, the empty one, three that ship,
// made by the generator's own code, and one whose two offsets name one record.
// Usage: fuzz_seeds OUTDIR; writes OUTDIR/<target>/seed-<n>.

#include "tests/fuzz/PuzzleSetRoundTrip.h"
#include "tests/fuzz/RecordRoundTrip.h"

#include "game/Puzzle.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "records/HighScoreTable.h"
#include "records/MenuChoices.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "settings/Preferences.h"
#include "shell/WindowState.h"
#include "tools/assetgen/PuzzleSets.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool writeSeed(const std::string& folder, const std::string& target, int index,
               const std::vector<uint8_t>& bytes) {
    const std::string dir = folder + "/" + target;
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/seed-" + std::to_string(index);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

std::vector<std::vector<uint8_t>> prefSaverSeeds() {
    auto exists = [](const String& path) { return fakeFileExists(path.c_str()); };
    Preferences fresh(nullptr, String(""), exists);
    Preferences used(nullptr, String(""), exists);
    used.setHighScoreName(String("Zo\xc3\xab"));
    used.addBloopSet(String("/home/player/sets/stripes.png"), false);
    used.addBackground(String("/home/player/pictures/lake.jpg"), true, true);
    used.addBackground(String("/home/player/pictures/dunes.jpg"), false, true);
    for (int i = 0; i < 5; ++i) {
        used.nextMusicChoice();
    }
    used.setValue(kPrefMagicChance, 250);
    return {fresh.serialize(), used.serialize()};
}

std::vector<std::vector<uint8_t>> highScoreSeeds() {
    HighScoreTable empty;
    HighScoreTable used;
    used.getList(GameTypeKey(1, 5, 3)).insert(String("Ada"), 5000, true, false);
    used.getList(GameTypeKey(0, 0, 0)).insert(String("Bo"), 1200, false, true);
    used.getList(GameTypeKey(0, 0, 0)).insert(String("Cy"), 1200, false, false);
    used.getList(GameTypeKey(0, 3, 2));
    return {serializeHighScores(empty), serializeHighScores(used)};
}

std::vector<std::vector<uint8_t>> profileSeeds() {
    ProfileList fresh;
    createDefaultProfiles(fresh);
    ProfileList used;
    used.add(new Profile(String("Ada"), 3, 12, 5));
    used.add(new Profile(String("B\xc3\xb8"), 200, 1, 0));
    used.at(1)->getScoreTable(GameTypeKey(0, 1, 2)).assign({900, 800, 700, 0, 0});
    used.at(1)->getScoreTable(GameTypeKey(1, 0, 0)).assign({10, 0, 0, 0, 0});
    used.add(new Profile(String("Cy"), 7, 0, 0));
    used.setCurrentIndex(1);
    return {serializeProfiles(fresh), serializeProfiles(used)};
}

std::vector<std::vector<uint8_t>> progressSeeds() {
    ProgressStore empty;
    ProgressStore used;
    int32_t* journey = used.get(GameTypeKey(0, 2, 3), 0);
    journey[0] = 14;
    journey[1] = 52000;
    used.get(GameTypeKey(0, 2, 3), 1)[2] = -1;
    used.get(GameTypeKey(1, 4, 0), 7)[0] = 3;
    return {serializeProgress(empty), serializeProgress(used)};
}

bool puzzleSetSeeds(std::vector<std::vector<uint8_t>>& seeds) {
    // One puzzle named "Duck", 5 rows of 3: the 51-byte file.
    std::vector<uint8_t> cells(15, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = static_cast<uint8_t>(i % 13);
    }
    std::vector<Puzzle> one;
    one.emplace_back(String("Duck"), 5, 3, cells, 7, 500);
    seeds.push_back(serializePuzzleSet(PuzzleArray(std::move(one))));
    seeds.push_back(serializePuzzleSet(PuzzleArray(0)));
    for (const char* name : {"default", "blizzard", "dragonfly"}) {
        std::vector<PuzzleBoard> boards;
        std::string error;
        if (!buildPuzzleSet(BLOOP_PUZZLE_SOURCE, name, boards, error)) {
            std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
            return false;
        }
        seeds.push_back(encodePuzzleSet(boards));
    }
    for (const std::vector<uint8_t>& seed : seeds) {
        const PuzzleSetRoundTrip trip = roundTripPuzzleSet(seed.data(), seed.size());
        if (!trip.accepted || !trip.fault.empty() || trip.first != seed) {
            std::fprintf(stderr, "fuzz_seeds: a puzzle-set seed does not round-trip\n");
            return false;
        }
    }
    // Two offsets to one record, which no writer makes and the reader refuses: the fuzzer
    // starts beside the check for records that share bytes.
    std::vector<uint8_t> shared = seeds[0];
    const uint8_t secondOffset[4] = {shared[8], shared[9], shared[10], shared[11]};
    shared[4] = 2;
    shared.insert(shared.begin() + 12, secondOffset, secondOffset + 4);
    for (size_t i = 8; i < 16; ++i) {
        shared[i] = i % 4 == 0 ? static_cast<uint8_t>(shared[i] + 4) : shared[i];
    }
    if (roundTripPuzzleSet(shared.data(), shared.size()).accepted) {
        std::fprintf(stderr, "fuzz_seeds: the set of one record named twice was taken\n");
        return false;
    }
    seeds.push_back(shared);
    return true;
}

// The start of a picture of each kind the game takes, as far as the header check reads.
std::vector<std::vector<uint8_t>> baseImageHeadSeeds() {
    return {
        // PNG: signature, IHDR of 4 x 3, IDAT, IEND.
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,   0,   0,   13, 'I', 'H', 'D',
         'R',  0,   0,   0,   4,    0,    0,    0,    3,   8,   6,   0,  0,   0,   0,
         0,    0,   0,   0,   0,    0,    1,    'I',  'D', 'A', 'T', 0,  0,   0,   0,
         0,    0,   0,   0,   0,    'I',  'E',  'N',  'D', 0,   0,   0,  0},
        // JPEG: SOI, a table, the frame of 4 x 3, a scan with stuffed and restart bytes, EOI.
        {0xff, 0xd8, 0xff, 0xdb, 0,    4,    0,    1,    0xff, 0xc0, 0,    11,  8, 0,
         3,    0,    4,    1,    1,    0x11, 0,    0xff, 0xda, 0,    8,    1,   1, 0,
         0,    0x3f, 0,    0x12, 0xff, 0x00, 0x34, 0xff, 0xd0, 0x56, 0xff, 0xd9},
        // GIF: header, screen, a two-colour table, an extension, an image of 4 x 3, trailer.
        {'G', 'I', 'F', '8', '9',  'a',  4, 0, 3, 0,    0x80, 0, 0,    0, 0,
         0,   255, 255, 255, 0x21, 0xf9, 4, 1, 0, 0,    0,    0, 0x2c, 0, 0,
         0,   0,   4,   0,   3,    0,    0, 2, 2, 0x4c, 0x01, 0, 0x3b},
        // BMP: file and info headers of a 24-bit 4 x 3 picture, then its rows.
        [] {
            std::vector<uint8_t> bmp = {'B', 'M', 90, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                        0,   0,   0,  4, 0, 0, 0, 3, 0, 0, 0,  1, 0, 24, 0};
            bmp.resize(54 + 36, 0x40);
            return bmp;
        }(),
        // TIFF: little-endian, a directory with width 4 and height 3.
        {'I', 'I', '*', 0, 8, 0, 0, 0, 2, 0, 0, 1, 3, 0, 1, 0, 0, 0, 4,
         0,   0,   0,   1, 1, 4, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},
    };
}

// Those, then the PNG and the GIF at the widest side the check takes and at one more.
std::vector<std::vector<uint8_t>> imageHeadSeeds() {
    std::vector<std::vector<uint8_t>> seeds = baseImageHeadSeeds();
    const std::vector<uint8_t> png = seeds[0];
    const std::vector<uint8_t> gif = seeds[2];
    for (const uint32_t width : {16383u, 16384u}) {
        std::vector<uint8_t> wide = png;
        // IHDR's width, big-endian, behind the signature and the chunk's length and type.
        for (int i = 0; i < 4; ++i) {
            wide[16 + size_t(i)] = uint8_t(width >> (8 * (3 - i)));
        }
        seeds.push_back(wide);
        // The screen's width and the image's, little-endian; the image follows the header,
        // the screen, its two-colour table and one extension of 8 bytes.
        std::vector<uint8_t> wideGif = gif;
        const size_t image = 6 + 7 + 6 + 8;
        for (const size_t at : {size_t(6), image + 5}) {
            wideGif[at] = uint8_t(width);
            wideGif[at + 1] = uint8_t(width >> 8);
        }
        seeds.push_back(wideGif);
    }
    return seeds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    struct Seeds {
        RecordKind kind;
        std::vector<std::vector<uint8_t>> files;
    };
    const Seeds all[] = {
        {RecordKind::PrefSaver, prefSaverSeeds()},
        {RecordKind::HighScores, highScoreSeeds()},
        {RecordKind::Profiles, profileSeeds()},
        {RecordKind::Progress, progressSeeds()},
        {RecordKind::WindowState,
         {serializeWindowState({100, 40, 1040, 780}), serializeWindowState({-300, 0, 800, 600})}},
        {RecordKind::FullScreen, {serializeFullScreen(true), serializeFullScreen(false)}},
        {RecordKind::Menu, {serializeMenuChoices(MenuChoices()), serializeMenuChoices({1, 5, 0})}},
    };
    for (const Seeds& seeds : all) {
        for (size_t i = 0; i < seeds.files.size(); ++i) {
            if (!writeSeed(folder, recordKindName(seeds.kind), static_cast<int>(i),
                           seeds.files[i])) {
                std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", folder.c_str());
                return 1;
            }
        }
    }
    std::vector<std::vector<uint8_t>> puzzleSets;
    if (!puzzleSetSeeds(puzzleSets)) {
        return 1;
    }
    for (size_t i = 0; i < puzzleSets.size(); ++i) {
        if (!writeSeed(folder, kPuzzleSetTargetName, static_cast<int>(i), puzzleSets[i])) {
            std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    const std::vector<std::vector<uint8_t>> images = imageHeadSeeds();
    for (size_t i = 0; i < images.size(); ++i) {
        if (!writeSeed(folder, "imagehead", static_cast<int>(i), images[i])) {
            std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
