// Checks of the members the generator made, read back with readers of
// their own (a strict PNG reader, libjpeg, vorbisfile, a BPZ0 reader that
// shares no code with the writer), against the manifest.
#include "StrictPng.h"
#include "art_probes.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/PuzzleSets.h"

#include "assets/ThemeAssetTable.h"
#include "frontend/HelpTopics.h"
#include "game/JourneyRules.h"
#include "settings/BuiltInContent.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// Opens the members in the asset folder and holds them against the manifest, the probe colours and
// the tables of the game. Images come in through a strict PNG reader or libjpeg, sounds through
// decodeOgg and puzzle sets through readBpz, and the tests then look at pixels, samples and cells.
// The manifest is loaded once and shared through manifest(). Tests on the Shipped fixture are
// skipped when the folder has no stamp file; the test of paths against tables needs only the
// manifest. The generator's own code is asked which boards it marked as mirrored.
const std::string kAssets = BLOOP_ASSETS_DIR;
const std::string kSource = BLOOP_ASSETGEN_SOURCE;

// Loads on the first call and hands out the same object afterwards. A failed load is reported in
// whichever test calls, and tried again at the next call, since loaded stays false.
const Manifest& manifest() {
    static Manifest m;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = m.load(kSource + "/members.txt", error);
        EXPECT_TRUE(loaded) << error;
    }
    return m;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Tests on generated files start here: SetUp only asks whether the stamp can be opened, and a skip
// in SetUp keeps the test body from running. A build without generated members thus skips these
// tests and does not fail them.
class Shipped : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream stamp(kAssets + "/.generated");
        if (!stamp) {
            GTEST_SKIP() << "no generated members in " << kAssets;
        }
    }
};

// ---- images ----------------------------------------------------------------

TEST_F(Shipped, EveryImageHasItsManifestSizeAndFormat) {
    for (const ManifestEntry& e : manifest().entries()) {
        const std::string path = kAssets + "/" + e.m_path;
        if (e.m_kind == MemberKind::Png) {
            StrictPng png;
            std::string error;
            ASSERT_TRUE(readStrictPng(path, png, error)) << e.m_path << ": " << error;
            EXPECT_EQ(png.m_width, e.m_width) << e.m_path;
            EXPECT_EQ(png.m_height, e.m_height) << e.m_path;
            EXPECT_EQ(png.m_colourType, 6) << e.m_path;
        } else if (e.m_kind == MemberKind::Jpg) {
            FILE* f = std::fopen(path.c_str(), "rb");
            ASSERT_NE(f, nullptr) << e.m_path;
            jpeg_decompress_struct cinfo;
            jpeg_error_mgr jerr;
            cinfo.err = jpeg_std_error(&jerr);
            jpeg_create_decompress(&cinfo);
            jpeg_stdio_src(&cinfo, f);
            // The order is libjpeg's: the header fills in the defaults, the output colour space
            // may be changed after that, and the output size is known once decompression has
            // started.
            jpeg_read_header(&cinfo, TRUE);
            EXPECT_FALSE(cinfo.progressive_mode) << e.m_path;
            cinfo.out_color_space = JCS_RGB;
            jpeg_start_decompress(&cinfo);
            EXPECT_EQ(static_cast<int>(cinfo.output_width), e.m_width) << e.m_path;
            EXPECT_EQ(static_cast<int>(cinfo.output_height), e.m_height) << e.m_path;
            std::vector<uint8_t> row(cinfo.output_width * 3);
            int black = 0;
            // jpeg_read_scanlines moves output_scanline on. The loop has to reach the last line,
            // as jpeg_finish_decompress treats an early stop as an error.
            while (cinfo.output_scanline < cinfo.output_height) {
                JSAMPROW rows[1] = {row.data()};
                jpeg_read_scanlines(&cinfo, rows, 1);
                for (size_t x = 0; x < cinfo.output_width; ++x) {
                    // Counts pixels that are exactly 0, 0, 0 after decoding. JPEG is lossy, so
                    // painting without pure black would prove nothing about the decoded result.
                    black += row[x * 3] == 0 && row[x * 3 + 1] == 0 && row[x * 3 + 2] == 0;
                }
            }
            EXPECT_EQ(black, 0) << e.m_path << ": decoded black turns transparent in the game";
            jpeg_finish_decompress(&cinfo);
            jpeg_destroy_decompress(&cinfo);
            std::fclose(f);
        }
    }
}

TEST_F(Shipped, SheetsCutIntoTheirRowsAndWrapOnPowersOfTwo) {
    struct Sheet {
        const char* m_path;
        int m_columns;
        int m_rows;
        bool m_powerOfTwoWidth;
    };
    const Sheet sheets[] = {
        {"Themes/default/Images/bloops_default.png", 8, 11, false},
        {"Themes/default/Images/bloops_default2.png", 8, 11, false},
        {"Themes/default/Images/original_bloops.png", 8, 11, false},
        {"Themes/default/Images/puzzle_bloops.png", 8, 1, false},
        {"Themes/default/Images/magic_default.png", 3, 4, true},
        {"Themes/default/Images/spider64x64.png", 1, 1, true},
    };
    for (const Sheet& s : sheets) {
        StrictPng png;
        std::string error;
        ASSERT_TRUE(readStrictPng(kAssets + "/" + s.m_path, png, error)) << s.m_path << error;
        // The row count comes from the picture's shape alone: 704 high, 512 wide and 8 columns
        // give 1.375 * 8 = 11. The cast drops the fraction, so a sheet slightly too short loses a
        // whole row.
        const int rows = static_cast<int>(static_cast<float>(png.m_height) /
                                          static_cast<float>(png.m_width) * s.m_columns);
        EXPECT_EQ(rows, s.m_rows) << s.m_path;
        if (s.m_powerOfTwoWidth) {
            // A power of two has one bit set, which this clears: 256 & 255 is 0, while 192 & 191
            // leaves 128.
            EXPECT_EQ(png.m_width & (png.m_width - 1), 0) << s.m_path;
        }
        EXPECT_LE(std::max(png.m_width, png.m_height), 2048);
    }
}

// Each colour cell keeps its 2-pixel gutter clear and its probe patch flat,
// and the probe colours of one sheet are all different.
TEST_F(Shipped, PieceCellsKeepGutterAndProbePatch) {
    struct Set {
        const char* m_path;
        const ArtProbeColour* m_probes;
    };
    const Set sets[] = {{"Themes/default/Images/bloops_default.png", kArtProbeGlossy},
                        {"Themes/default/Images/bloops_default2.png", kArtProbeFlat},
                        {"Themes/default/Images/original_bloops.png", kArtProbePixel}};
    for (const Set& set : sets) {
        StrictPng png;
        std::string error;
        ASSERT_TRUE(readStrictPng(kAssets + "/" + set.m_path, png, error)) << error;
        std::set<int> distinct;
        for (int kind = 0; kind < 8; ++kind) {
            const ArtProbeColour& c = set.m_probes[kind];
            // Packs the three channels into one number, so that two kinds with the same colour
            // fall together and the set has fewer than 8 entries.
            distinct.insert(c.m_r << 16 | c.m_g << 8 | c.m_b);
        }
        EXPECT_EQ(distinct.size(), 8u) << set.m_path;
        // Goes through all rows of the sheet and compares each cell with the colour of its column
        // alone, so the patch must look the same in all of them.
        for (int row = 0; row < png.m_height / 64; ++row) {
            for (int col = 0; col < 8; ++col) {
                int gutterVisible = 0, patchWrong = 0;
                for (int y = 0; y < 64; ++y) {
                    for (int x = 0; x < 64; ++x) {
                        const uint8_t* p = png.pixel(col * 64 + x, row * 64 + y);
                        const bool gutter = x < 2 || y < 2 || x >= 62 || y >= 62;
                        gutterVisible += gutter && p[3] != 0;
                        // Measures from the pixel's centre, x + 0.5, so an even size sits evenly
                        // round the probe point: with the point at 16, a size of 8 would take
                        // pixels 12 to 19.
                        const bool patch =
                            std::abs(x - kArtProbePieceX + 0.5) < kArtProbePieceSize / 2.0 &&
                            std::abs(y - kArtProbePieceY + 0.5) < kArtProbePieceSize / 2.0;
                        const ArtProbeColour& c = set.m_probes[col];
                        patchWrong += patch && (p[0] != c.m_r || p[1] != c.m_g || p[2] != c.m_b ||
                                                p[3] != 255);
                    }
                }
                EXPECT_EQ(gutterVisible, 0) << set.m_path << " cell " << col << "," << row;
                EXPECT_EQ(patchWrong, 0) << set.m_path << " cell " << col << "," << row;
            }
        }
    }
}

// Every frame of the sprite strips and every cell of the magic sheet keeps a
// clear 2-pixel gutter, so filtering never bleeds one frame into the next.
TEST_F(Shipped, SpriteFramesKeepTheirGutters) {
    struct Strip {
        const char* m_path;
        int m_columns;
        int m_rows;
    };
    const Strip strips[] = {
        {"Themes/default/Images/gunbarrel_anim.png", 5, 1},
        {"Themes/default/Images/robot.png", 7, 1},
        {"Themes/default/Images/web_shoot.png", 3, 1},
        {"Themes/default/Images/part/rocks.png", 3, 1},
        {"Themes/default/Images/part/smoke.png", 2, 1},
        {"Themes/default/Images/magic_default.png", 3, 4},
        {"Themes/default/Images/puzzle_bloops.png", 8, 1},
    };
    for (const Strip& s : strips) {
        StrictPng png;
        std::string error;
        ASSERT_TRUE(readStrictPng(kAssets + "/" + s.m_path, png, error)) << s.m_path << error;
        // Frame sizes are fractional because a width need not divide by the columns: 256 pixels in
        // 3 columns would give 85.33 each.
        const double cw = static_cast<double>(png.m_width) / s.m_columns;
        const double ch = static_cast<double>(png.m_height) / s.m_rows;
        int visible = 0;
        for (int y = 0; y < png.m_height; ++y) {
            for (int x = 0; x < png.m_width; ++x) {
                // The remainder is the distance of the pixel's centre from its frame's left or top
                // edge; below 2, or within 2 of the far edge, it lies in the gutter.
                const double fx = std::fmod(x + 0.5, cw), fy = std::fmod(y + 0.5, ch);
                const bool gutter = fx < 2 || fx > cw - 2 || fy < 2 || fy > ch - 2;
                visible += gutter && png.pixel(x, y)[3] != 0;
            }
        }
        EXPECT_EQ(visible, 0) << s.m_path;
    }
}

// The journey map reveals the route leg by leg through five clip
// rectangles; each must show some of the route and of its glow.
TEST_F(Shipped, JourneyRouteCrossesEveryLeg) {
    const int legs[5][4] = {{58, 156, 175, 264},
                            {200, 85, 330, 155},
                            {345, 100, 386, 215},
                            {315, 240, 392, 315},
                            {245, 325, 390, 392}};
    for (const char* path : {"Images/journey/lines.png", "Images/journey/lines_glow.png"}) {
        StrictPng png;
        std::string error;
        ASSERT_TRUE(readStrictPng(kAssets + "/" + path, png, error)) << error;
        for (const auto& leg : legs) {
            int shown = 0;
            for (int y = leg[1]; y < leg[3]; ++y) {
                for (int x = leg[0]; x < leg[2]; ++x) {
                    // Only pixels more than half opaque count, so a faint haze cannot pass for the
                    // route.
                    shown += png.pixel(x, y)[3] > 128;
                }
            }
            EXPECT_GT(shown, 50) << path << " leg at " << leg[0] << "," << leg[1];
        }
    }
}

// A transparent pixel next to a visible one carries one of its visible
// neighbours' colour, so linear filtering pulls in no dark fringe.
TEST_F(Shipped, TransparentEdgesCarryTheirNeighboursColour) {
    const char* const images[] = {"Themes/default/Images/bloops_default.png",
                                  "Themes/default/Images/startgame.png",
                                  "Themes/default/Images/part/gradcircle.png",
                                  "Themes/default/Images/dialog/dialog_topleft.png"};
    for (const char* path : images) {
        StrictPng png;
        std::string error;
        ASSERT_TRUE(readStrictPng(kAssets + "/" + path, png, error)) << error;
        int fringe = 0, edges = 0;
        for (int y = 0; y < png.m_height; ++y) {
            for (int x = 0; x < png.m_width; ++x) {
                const uint8_t* p = png.pixel(x, y);
                if (p[3] != 0) {
                    continue;
                }
                bool hasVisible = false, matches = false;
                const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : nb) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= png.m_width || n[1] >= png.m_height) {
                        continue;
                    }
                    const uint8_t* q = png.pixel(n[0], n[1]);
                    if (q[3] == 0) {
                        continue;
                    }
                    hasVisible = true;
                    // One match is enough, because the visible neighbours may differ from each
                    // other and a pixel can carry only one colour.
                    matches = matches || (q[0] == p[0] && q[1] == p[1] && q[2] == p[2]);
                }
                edges += hasVisible;
                fringe += hasVisible && !matches;
            }
        }
        // Guards against a picture without clear edges, for which the fringe count would be 0 and
        // prove nothing.
        EXPECT_GT(edges, 0) << path;
        EXPECT_EQ(fringe, 0) << path;
    }
}

TEST_F(Shipped, BlankBackgroundIsOneFlatColour) {
    StrictPng png;
    std::string error;
    ASSERT_TRUE(readStrictPng(kAssets + "/Images/backgrounds/new/blank_64.png", png, error));
    // Four bytes to a pixel. The expected colour comes from the generated probe header, and ASSERT
    // stops at the first wrong pixel, so the log is not flooded.
    for (size_t i = 0; i < png.m_rgba.size(); i += 4) {
        ASSERT_EQ(png.m_rgba[i], kArtProbeBlankBackground.m_r);
        ASSERT_EQ(png.m_rgba[i + 1], kArtProbeBlankBackground.m_g);
        ASSERT_EQ(png.m_rgba[i + 2], kArtProbeBlankBackground.m_b);
        ASSERT_EQ(png.m_rgba[i + 3], 255);
    }
}

// ---- sounds ----------------------------------------------------------------

struct Decoded {
    int m_rate = 0;
    int m_channels = 0;
    long m_serial = 0;
    std::vector<std::string> m_comments;
    std::vector<std::vector<float>> m_samples; // per channel
};

// Decodes a whole file into one float vector per channel. False means only that the file could not
// be opened as Vorbis; a stream that breaks off later yields fewer samples, which shows in the
// length check.
bool decodeOgg(const std::string& path, Decoded& d) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    d.m_rate = static_cast<int>(info->rate);
    d.m_channels = info->channels;
    d.m_serial = ov_serialnumber(&vf, -1);
    const vorbis_comment* vc = ov_comment(&vf, -1);
    for (int i = 0; i < vc->comments; ++i) {
        d.m_comments.emplace_back(vc->user_comments[i],
                                  static_cast<size_t>(vc->comment_lengths[i]));
    }
    d.m_samples.assign(static_cast<size_t>(d.m_channels), {});
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // n counts samples per channel, at most 4096 here. 0 is the end of the stream and a
        // negative value an error; both stop the loop. The buffers belong to the library and last
        // until the next read, so their content is copied.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) {
            break;
        }
        for (int c = 0; c < d.m_channels; ++c) {
            d.m_samples[static_cast<size_t>(c)].insert(d.m_samples[static_cast<size_t>(c)].end(),
                                                       pcm[c], pcm[c] + n);
        }
    }
    ov_clear(&vf);
    return true;
}

TEST_F(Shipped, SoundsHaveTheirRateChannelsLengthAndLevel) {
    int effects = 0, music = 0;
    for (const ManifestEntry& e : manifest().entries()) {
        if (e.m_kind != MemberKind::Effect && e.m_kind != MemberKind::Music) {
            continue;
        }
        Decoded d;
        ASSERT_TRUE(decodeOgg(kAssets + "/" + e.m_path, d)) << e.m_path;
        const bool isMusic = e.m_kind == MemberKind::Music;
        (isMusic ? music : effects) += 1;
        EXPECT_EQ(d.m_rate, isMusic ? 22050 : 44100) << e.m_path;
        EXPECT_EQ(d.m_channels, isMusic ? 2 : 1) << e.m_path;
        if (e.m_path.compare(0, 4, "BGM/") == 0) {
            // Bytes per second as 16-bit samples: 22050 * 2 * 2 is 88200, so stereo music at this
            // rate just meets the limit.
            EXPECT_LE(d.m_rate * d.m_channels * 2, 88200) << e.m_path;
        }
        const double seconds = static_cast<double>(d.m_samples[0].size()) / d.m_rate;
        EXPECT_NEAR(seconds, e.m_seconds, 0.02) << e.m_path;
        if (isMusic) {
            EXPECT_TRUE(seconds >= 40 && seconds <= 60) << e.m_path << " " << seconds;
        } else {
            EXPECT_TRUE(seconds >= 0.05 && seconds <= 2.5) << e.m_path << " " << seconds;
        }
        float peak = 0;
        double energy = 0;
        for (const auto& ch : d.m_samples) {
            for (const float v : ch) {
                peak = std::max(peak, std::fabs(v));
                energy += v * v;
            }
        }
        // 0.891 is 10 to the power of -1/20, that is 1 dB under full scale. It is the decoded peak
        // that is measured, since lossy coding can push peaks above those of the input.
        EXPECT_LE(peak, 0.891f) << e.m_path << ": above -1 dBFS";
        EXPECT_GT(std::sqrt(energy / (d.m_samples[0].size() * d.m_channels)), 0.01)
            << e.m_path << ": silent";
        // Taking the serial from the path keeps it fixed from run to run. Both sides are cut to 32
        // bits, as the library hands the serial out as a long, which can be wider and signed.
        EXPECT_EQ(static_cast<uint32_t>(d.m_serial),
                  static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.m_path.data()),
                                              static_cast<uInt>(e.m_path.size()))))
            << e.m_path;
        ASSERT_EQ(d.m_comments.size(), 1u) << e.m_path;
        EXPECT_EQ(d.m_comments[0].compare(0, 6, "TITLE="), 0) << e.m_path;
    }
    EXPECT_EQ(effects, 32);
    EXPECT_EQ(music, 6);
}

TEST_F(Shipped, MusicLoopsRewindWithoutAJump) {
    for (const ManifestEntry& e : manifest().entries()) {
        if (e.m_kind != MemberKind::Music) {
            continue;
        }
        Decoded d;
        ASSERT_TRUE(decodeOgg(kAssets + "/" + e.m_path, d)) << e.m_path;
        for (const auto& ch : d.m_samples) {
            std::vector<float> steps;
            for (size_t i = 1; i < ch.size(); ++i) {
                steps.push_back(std::fabs(ch[i] - ch[i - 1]));
            }
            // nth_element places the value that a full sort would put at 99 percent, without
            // sorting the rest; with 1000 steps that is index 990.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const float p99 = steps[steps.size() * 99 / 100];
            // The step from the last sample back to the first, where the loop rewinds, may be no
            // larger than that. About one step in a hundred within the track is at least as big,
            // so the join does not stand out.
            EXPECT_LE(std::fabs(ch.front() - ch.back()), p99) << e.m_path;
        }
    }
}

// ---- puzzles ---------------------------------------------------------------

// An independent reader of "BPZ0": everything is bounds-checked, records
// must lie back to back from 8 + 4N and the file must end with the last.
struct ReadPuzzle {
    std::string m_name;
    int m_rows = 0, m_columns = 0, m_danger = 0, m_shots = 0;
    std::vector<uint8_t> m_cells;
};

// One cursor, pos, runs through the whole file, and each read is checked against the size first.
// On failure, why names the part that did not fit, and out keeps the records read so far.
bool readBpz(const std::vector<uint8_t>& f, std::vector<ReadPuzzle>& out, std::string& why) {
    size_t pos = 0;
    auto u32 = [&](uint32_t& v) {
        if (pos + 4 > f.size()) {
            return false;
        }
        // Low byte first: 0c 00 00 00 is 12. The top byte is widened to uint32_t before the shift,
        // since it could reach the sign bit of an int.
        v = f[pos] | (f[pos + 1] << 8) | (f[pos + 2] << 16) | (uint32_t(f[pos + 3]) << 24);
        pos += 4;
        return true;
    };
    if (f.size() < 8 || std::string(f.begin(), f.begin() + 4) != "BPZ0") {
        why = "magic";
        return false;
    }
    pos = 4;
    uint32_t n = 0;
    u32(n);
    // The product is 64-bit, so a huge count cannot wrap around the check. Past this point the
    // offset table is known to lie inside the file, and u32 cannot fail while reading it.
    if (n > 1000 || 8 + 4ull * n > f.size()) {
        why = "count";
        return false;
    }
    std::vector<uint32_t> offsets(n);
    for (uint32_t& o : offsets) {
        u32(o);
    }
    for (uint32_t i = 0; i < n; ++i) {
        // After the table pos is 8 + 4N, the place for record 0; after a record it is the place
        // for the next. Two records of 39 bytes must therefore be listed at 16 and 55.
        if (offsets[i] != pos) {
            why = "record " + std::to_string(i) + " not back to back";
            return false;
        }
        ReadPuzzle p;
        uint32_t len = 0, v[4];
        // u32 has to come first, for it sets len and moves pos, and the later tests use both.
        if (!u32(len) || len > 64 || pos + len > f.size()) {
            why = "name";
            return false;
        }
        p.m_name.assign(f.begin() + static_cast<long>(pos),
                        f.begin() + static_cast<long>(pos + len));
        pos += len;
        for (uint32_t& x : v) {
            if (!u32(x)) {
                why = "header";
                return false;
            }
        }
        p.m_rows = static_cast<int>(v[0]);
        p.m_columns = static_cast<int>(v[1]);
        p.m_danger = static_cast<int>(v[2]);
        p.m_shots = static_cast<int>(v[3]);
        const size_t cells = static_cast<size_t>(v[0]) * v[1];
        if (v[0] > 64 || v[1] > 64 || pos + cells > f.size()) {
            why = "cells";
            return false;
        }
        p.m_cells.assign(f.begin() + static_cast<long>(pos),
                         f.begin() + static_cast<long>(pos + cells));
        pos += cells;
        out.push_back(p);
    }
    if (pos != f.size()) {
        why = "bytes after the last record";
        return false;
    }
    return true;
}

// The board's neighbour rule: odd rows are shifted right.
bool everyPieceHangs(const ReadPuzzle& p) {
    // Spreads out from the pieces in the top row through touching pieces; a piece that is never
    // reached does not hang. A board without pieces passes.
    std::vector<bool> held(p.m_cells.size(), false);
    std::deque<int> q;
    for (int c = 0; c < p.m_columns; ++c) {
        if (p.m_cells[static_cast<size_t>(c)]) {
            held[static_cast<size_t>(c)] = true;
            q.push_back(c);
        }
    }
    while (!q.empty()) {
        const int r = q.front() / p.m_columns, c = q.front() % p.m_columns;
        q.pop_front();
        // A piece touches up to two cells in the row above and two below: column c and one beside
        // it. On an even row that is c - 1, on an odd one c + 1, so (2,5) touches (1,4) and (1,5),
        // and (1,4) touches (0,4) and (0,5).
        const int c2 = (r % 2) ? c + 1 : c - 1;
        const int nb[6][2] = {{r - 1, c2}, {r - 1, c},  {r, c - 1},
                              {r, c + 1},  {r + 1, c2}, {r + 1, c}};
        for (const auto& n : nb) {
            if (n[0] < 0 || n[0] >= p.m_rows || n[1] < 0 || n[1] >= p.m_columns) {
                continue;
            }
            const size_t j = static_cast<size_t>(n[0] * p.m_columns + n[1]);
            if (p.m_cells[j] && !held[j]) {
                // Marked when queued, not when taken out, so no cell enters the queue twice.
                held[j] = true;
                q.push_back(static_cast<int>(j));
            }
        }
    }
    for (size_t i = 0; i < held.size(); ++i) {
        if (p.m_cells[i] && !held[i]) {
            return false;
        }
    }
    return true;
}

// Sets whose recipe allows two-colour boards.
std::set<std::string> twoColourSets() {
    // The first word of a line is the set's name. If the file cannot be read the result is empty,
    // and sets outside the default one are then held to three colours.
    std::set<std::string> sets;
    std::ifstream in(kSource + "/puzzles/recipes.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string set, word;
        words >> set;
        while (words >> word) {
            // The first test compares ten characters, so "colours=2-3" counts and "colours=3-5"
            // does not; the second takes the form without a range and must match whole.
            if (word.compare(0, 10, "colours=2-") == 0 || word == "colours=2") {
                sets.insert(set);
            }
        }
    }
    return sets;
}

TEST_F(Shipped, PuzzleSetsKeepTheRulesOfABoard) {
    const std::set<std::string> twoColours = twoColourSets();
    // Kept outside the loop over the sets, so a board repeated in another set is found too.
    std::set<std::string> boards;
    int sets = 0;
    for (const ManifestEntry& e : manifest().entries()) {
        if (e.m_kind != MemberKind::PuzzleSet) {
            continue;
        }
        ++sets;
        const std::vector<uint8_t> bytes = readAll(kAssets + "/" + e.m_path);
        EXPECT_EQ(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())), e.m_crc)
            << e.m_path << ": saved progress is keyed by this CRC";
        std::vector<ReadPuzzle> puzzles;
        std::string why;
        ASSERT_TRUE(readBpz(bytes, puzzles, why)) << e.m_path << ": " << why;
        // Drops the 8 characters of "Puzzles/" and the 4 of ".bpz", 12 in all: "Puzzles/d.bpz"
        // gives "d".
        const std::string set = e.m_path.substr(8, e.m_path.size() - 12);
        EXPECT_EQ(static_cast<int>(puzzles.size()), e.m_puzzleCount) << e.m_path;
        if (set == "default") {
            EXPECT_EQ(puzzles.size(), 30u);
        } else {
            EXPECT_TRUE(puzzles.size() >= 12 && puzzles.size() <= 20) << e.m_path;
        }
        for (size_t i = 0; i < puzzles.size(); ++i) {
            const ReadPuzzle& p = puzzles[i];
            const std::string at = e.m_path + " #" + std::to_string(i + 1) + " " + p.m_name;
            EXPECT_TRUE(!p.m_name.empty() && p.m_name.size() <= 10) << at;
            for (const char c : p.m_name) {
                EXPECT_TRUE(c >= 32 && c < 127) << at;
            }
            EXPECT_TRUE(p.m_columns >= 8 && p.m_columns <= 17 && p.m_rows >= 10 && p.m_rows <= 14)
                << at;
            EXPECT_TRUE(p.m_danger >= 6 && p.m_danger <= 16) << at;
            EXPECT_TRUE(p.m_shots >= 40 && p.m_shots <= 300) << at;
            std::set<int> colours;
            // Cells are stored row by row, so the last filled one met lies in the lowest used row.
            // -1 stands for an empty board.
            int lowest = -1;
            for (size_t k = 0; k < p.m_cells.size(); ++k) {
                EXPECT_LE(p.m_cells[k], 8) << at;
                if (p.m_cells[k] != 0) {
                    lowest = static_cast<int>(k) / p.m_columns;
                    if (p.m_cells[k] <= 7) {
                        colours.insert(p.m_cells[k]);
                    }
                }
            }
            const bool mayBeTwo = (set == "default" && i < 10) || twoColours.count(set) > 0;
            EXPECT_GE(colours.size(), mayBeTwo ? 2u : 3u) << at;
            // With 10 rows the lowest piece may lie on row 5, which leaves rows 6 to 9 empty.
            EXPECT_LE(lowest, p.m_rows - 5) << at << ": needs 4 empty rows below";
            EXPECT_TRUE(everyPieceHangs(p)) << at;
            // The size is part of the key: 10 x 12 and 12 x 10 both hold 120 cells, and equal
            // bytes would otherwise look like one board.
            const std::string key = std::to_string(p.m_rows) + "x" + std::to_string(p.m_columns) +
                                    std::string(p.m_cells.begin(), p.m_cells.end());
            EXPECT_TRUE(boards.insert(key).second) << at << ": duplicate board";
        }
        // The mirror flags live only in the text and recipes; the generator
        // says which boards it marked, the file must bear them out.
        std::vector<PuzzleBoard> marked;
        ASSERT_TRUE(buildPuzzleSet(kSource + "/puzzles", set, marked, why)) << why;
        ASSERT_EQ(marked.size(), puzzles.size());
        for (size_t i = 0; i < puzzles.size(); ++i) {
            if (!marked[i].m_symmetric) {
                continue;
            }
            const ReadPuzzle& p = puzzles[i];
            for (int r = 0; r < p.m_rows; ++r) {
                // Odd rows are shifted and have one usable cell less, so their mirror partner is
                // one column nearer. With 8 columns, column 0 pairs with 7 on an even row and with
                // 6 on an odd one.
                const bool shifted = r % 2 == 1;
                if (shifted) {
                    EXPECT_EQ(p.m_cells[static_cast<size_t>(r * p.m_columns + p.m_columns - 1)], 0);
                }
                for (int c = 0; c < p.m_columns - (shifted ? 1 : 0); ++c) {
                    const int m = shifted ? p.m_columns - 2 - c : p.m_columns - 1 - c;
                    EXPECT_EQ(p.m_cells[static_cast<size_t>(r * p.m_columns + c)],
                              p.m_cells[static_cast<size_t>(r * p.m_columns + m)])
                        << e.m_path << " #" << i + 1 << " row " << r;
                }
            }
        }
    }
    EXPECT_EQ(sets, 108);
}

TEST_F(Shipped, PuzzleListNamesTheShippedSetsInOrder) {
    std::ifstream in(kSource + "/../puzzle-sets.txt");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        names.push_back(line);
    }
    ASSERT_EQ(names.size(), 108u);
    // Fixes the default set at index 23, the 24th line; the order of this list has to match that
    // of the manifest, as checked below.
    EXPECT_EQ(names[23], "default.bpz");
    std::set<std::string> bases;
    for (const std::string& n : names) {
        ASSERT_GT(n.size(), 4u);
        EXPECT_EQ(n.substr(n.size() - 4), ".bpz") << n;
        const std::string base = n.substr(0, n.size() - 4);
        EXPECT_EQ(base.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << n;
        EXPECT_TRUE(bases.insert(base).second) << n;
    }
    std::vector<std::string> shipped;
    for (const ManifestEntry& e : manifest().entries()) {
        if (e.m_kind == MemberKind::PuzzleSet) {
            shipped.push_back(e.m_path.substr(8));
        }
    }
    EXPECT_EQ(shipped, names);
}

// The manifest is exactly the union of the program's tables: every path a
// table names ships, and nothing ships that no table names.
TEST(ShippedManifest, HoldsEveryBuiltInPath) {
    // Gathers the paths from the tables first and then checks both ways. The list may hold a path
    // twice, should two tables or levels name the same member; the set made below folds these
    // together.
    std::vector<std::string> paths(kBuiltInPieceSetPaths,
                                   kBuiltInPieceSetPaths + kBuiltInPieceSetCount);
    paths.insert(paths.end(), kBuiltInBackgroundPaths,
                 kBuiltInBackgroundPaths + kBuiltInBackgroundCount);
    paths.push_back(kBlankBackgroundPath);
    // Starts at 1, so entry 0 of the track table is not looked up in the manifest.
    for (size_t i = 1; i < kMusicTrackCount; ++i) {
        paths.push_back(kMusicTracks[i].m_path);
    }
    for (const char* name : kBuiltInPuzzleSetNames) {
        paths.push_back(std::string(kPuzzleFolder) + name);
    }
    paths.push_back("Themes/default/Images/magic_default.png");
    paths.push_back("Themes/default/Images/spider64x64.png");
    // Journey's pictures and tracks, from its own table.
    for (int32_t level = 0; level < JourneyRules::kLevelCount; ++level) {
        paths.push_back(JourneyRules::backgroundPathOf(level).c_str());
        paths.push_back(JourneyRules::musicPathOf(level).c_str());
    }
    for (const char* path : JourneyRules::kMapImagePaths) {
        paths.push_back(path);
    }
    for (const HelpTopic& topic : helpTopics) {
        for (uint32_t i = 0; i < topic.m_imageCount; ++i) {
            paths.push_back(topic.m_images[i].m_path.c_str());
        }
    }
    // The table ends with a row whose slot is kThemeSlotCount, and not at a known length. The
    // row's path brings its own leading slash.
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        paths.push_back(std::string("Themes/default") + row->m_path);
    }
    for (const std::string& p : paths) {
        EXPECT_NE(manifest().find(p), nullptr) << p;
    }
    // ...and nothing ships that no table names.
    const std::set<std::string> named(paths.begin(), paths.end());
    for (const ManifestEntry& e : manifest().entries()) {
        EXPECT_EQ(named.count(e.m_path), 1u) << e.m_path << " is named by no table";
    }
    EXPECT_EQ(std::string(kBuiltInPuzzleSetNames[kDefaultPuzzleSetIndex]), "default.bpz");
}

} // namespace

// The spider's points window sits at y 515, under the HUD's score title
// (from y 420) and score window: those two must end above it.
TEST_F(Shipped, TheScoreTitleAndWindowEndAboveTheSpidersPoints) {
    StrictPng title;
    StrictPng window;
    std::string error;
    ASSERT_TRUE(readStrictPng(kAssets + "/Themes/default/Images/title_score.png", title, error))
        << error;
    ASSERT_TRUE(readStrictPng(kAssets + "/Themes/default/Images/score_window.png", window, error))
        << error;
    // From 420 to 515 there are 95 pixels, and the two pictures stand one above the other, so
    // their heights are added.
    EXPECT_LE(title.m_height + window.m_height, 95);
}

// Each frame's strand starts at the frame's top gutter and runs down its
// centre line, longer from frame to frame.
TEST_F(Shipped, TheWebStrandRunsDownEachFramesCentreLine) {
    StrictPng png;
    std::string error;
    ASSERT_TRUE(readStrictPng(kAssets + "/Themes/default/Images/web_shoot.png", png, error))
        << error;
    int previous = 0;
    for (int f = 0; f < 3; ++f) {
        // Frames are 64 wide, so the centre columns are 32, 96 and 160.
        const int x = f * 64 + 32;
        EXPECT_EQ(png.pixel(x, 2)[3], 255) << "frame " << f << " starts at its top";
        int length = 0;
        // Counts opaque pixels downwards from row 2, the first below the gutter. The bound keeps
        // the count out of the bottom gutter, so it ends at 60 at most.
        while (length + 2 < 62 && png.pixel(x, 2 + length)[3] == 255) {
            ++length;
        }
        EXPECT_GT(length, previous) << "frame " << f;
        previous = length;
    }
    EXPECT_GE(previous, 40) << "the full strand reaches the aimed cell";
}
