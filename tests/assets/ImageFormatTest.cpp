// The image loaders against files made by hand: damaged PNGs and GIFs are refused, quickly and
// with the loader's usual error, before the decoder can loop on them; well-formed files of every
// kind are still taken; and every colour type and bit depth arrives in the renderer's layout with
// the colours and transparency it holds.

#include "assets/ImageDecoding.h"
#include "assets/SDLImageLoader.h"
#include "core/FileLoaderError.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/assets/HandMadeImages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeLoadContext.h"
#include "tests/support/MemoryAssetIO.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The casts come before the shifts because a uint8_t is promoted to int, where 255 << 24 does not
// fit. argb(255, 200, 10, 30) gives 0xffc80a1e.
uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Alpha comes second and defaults to opaque, so grey(255, 0) is 0x00ffffff, a white that is fully
// transparent.
uint32_t grey(uint8_t value, uint8_t alpha = 255) {
    return argb(alpha, value, value, value);
}

// Offers three ways in: loadError and tintedError reduce a decode to one number for the tests of
// damaged and sound files, while load returns the recorded image so that its pixels can be
// compared. Stdout is not captured here; a test that cares about the console line does so around
// the call.
class ImageFormatTest : public testing::Test {
protected:
    void SetUp() override { m_context.m_graphics = &m_graphics; }

    // What the loader made of the bytes, or the error it threw (-1 for an image).
    int loadError(const Bytes& bytes) {
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        try {
            const RefPtr<Asset> image =
                RefPtr<Asset>::adopt(m_loader.load(m_context, stream.get()));
            return -1;
        } catch (const FileLoaderError& error) {
            return error;
        }
    }
    // The same through the decoder of imported piece sets.
    int tintedError(const Bytes& bytes) {
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        try {
            SDL_FreeSurface(decodeTintedImage(stream.get(), ImageTint{1, 1, 1, 1}));
            // Two answers share one number: -1 is decoded with the stream closed, -2 decoded with
            // the stream left open and -3 refused with the stream left open. Comparing with -1 or
            // with an error therefore also checks that the decoder closed its stream.
            return stream->isClosed() ? -1 : -2;
        } catch (const FileLoaderError& error) {
            return stream->isClosed() ? error : -3;
        }
    }
    // The cast relies on m_graphics, which SetUp put into the context, being what makes the image.
    // A FileLoaderError is not caught here, so a refused file fails the calling test.
    RefPtr<RecordedImage> load(const Bytes& bytes) {
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        return RefPtr<RecordedImage>::adopt(
            static_cast<RecordedImage*>(m_loader.load(m_context, stream.get())));
    }

    FakeLoadContext m_context;
    ImageRecordingGraphics m_graphics;
    SDLImageLoader m_loader;
};

// ---- damaged files -----------------------------------------------------------------------------

// A sound 2 x 2 RGBA picture and its pieces, to damage one at a time.
const PngPicture kSmallRgba{
    2, 2, 8, 6, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9}, {}, {}};

// Describes the same 2 x 2, 8-bit RGBA layout as kSmallRgba and has to change with it, or
// smallData() would no longer fit. The chunk is 25 bytes long, which the cut at 8 + 25 + 3 relies
// on.
Bytes smallHeader() {
    return pngChunk("IHDR", pngHeaderData(2, 2, 8, 6));
}
// Two rows of one filter byte and eight sample bytes, 18 bytes before compression.
Bytes smallData() {
    return pngChunk("IDAT", pngImageData(pngScanlines(kSmallRgba)));
}
Bytes end() {
    return pngChunk("IEND", {});
}

// Four colours make a 12-byte table, so the image descriptor starts at offset 25; the four pixels
// use each index once.
const GifPicture kSmallGif{2, 2, {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255}, {0, 1, 2, 3}, -1};

// Takes its bytes by value, so the caller's file stays whole for the next case. length should not
// exceed the size, because resize would then append zeros instead of cutting.
Bytes cut(Bytes bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

struct DamageCase {
    const char* what;
    Bytes bytes;
};

std::vector<DamageCase> damagedFiles() {
    // Cutting 20 bytes from the end takes the 12-byte IEND, the 4-byte CRC of the image data and
    // the last 4 bytes of that data. A cut at 8 + 25 + 3 leaves the signature, the whole IHDR and
    // 3 of the 4 length bytes of the next chunk.
    const Bytes png = pngOf(kSmallRgba);
    // The signature takes 6 bytes and the screen descriptor 7. A cut at 9 therefore leaves 3 bytes
    // of the descriptor, and one at 13 + 5 leaves 5 of the colour table's 12 bytes.
    const Bytes gif = gifOf(kSmallGif);
    // A sound beginning of 25 bytes, to which the cases add blocks written by hand. In the one
    // with a sub-block past the end, the descriptor for 2 x 2 pixels is followed by the code size
    // 2 and a sub-block that claims 200 bytes but has 3.
    const Bytes gifStart = gifHeader(kSmallGif);
    // Its first 10 bytes are the image descriptor. The case of width 0 skips them and puts a
    // descriptor of its own before the same pixel data.
    const Bytes gifPixels = gifImage(kSmallGif);
    return {
        // 41 bytes: the signature, the header, then a gamma chunk that claims 256 bytes.
        {"PNG gAMA claims more than the file holds",
         pngFile({smallHeader(), pngChunkHeader("gAMA", 256)})},
        {"PNG cut inside its image data", cut(png, png.size() - 20)},
        {"PNG cut after its signature", cut(png, 8)},
        {"PNG cut inside a chunk header", cut(png, 8 + 25 + 3)},
        {"PNG image data past the end",
         pngFile({smallHeader(), pngChunkHeader("IDAT", 5000), Bytes(40, 0x78)})},
        {"PNG length above 2^31", pngFile({smallHeader(), pngChunkHeader("IDAT", 0x80000010u)})},
        {"PNG without IEND", pngFile({smallHeader(), smallData()})},
        {"PNG image data of no bytes", pngFile({smallHeader(), pngChunk("IDAT", {}), end()})},
        {"PNG without image data", pngFile({smallHeader(), end()})},
        {"PNG not starting with IHDR", pngFile({smallData(), smallHeader(), end()})},
        {"PNG header of 12 bytes",
         pngFile({pngChunk("IHDR", cut(pngHeaderData(2, 2, 8, 6), 12)), smallData(), end()})},
        {"PNG of width 0",
         pngFile({pngChunk("IHDR", pngHeaderData(0, 2, 8, 6)), smallData(), end()})},
        {"PNG RGBA at 4 bits",
         pngFile({pngChunk("IHDR", pngHeaderData(2, 2, 4, 6)), smallData(), end()})},
        {"PNG palette image without PLTE",
         pngFile({pngChunk("IHDR", pngHeaderData(2, 2, 8, 3)), smallData(), end()})},
        {"PNG image data split by a text chunk",
         pngFile(
             {smallHeader(), smallData(), pngChunk("tEXt", {'a', 0, 'b'}), smallData(), end()})},
        {"PNG unknown critical chunk",
         pngFile({smallHeader(), pngChunk("ZZZZ", {1}), smallData(), end()})},
        {"GIF cut in its screen descriptor", cut(gif, 9)},
        {"GIF colour table past the end", cut(gif, 13 + 5)},
        {"GIF data sub-block past the end",
         joined({gifStart, {0x2c, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 200, 1, 2, 3}})},
        {"GIF without its trailer", joined({gifStart, gifPixels})},
        {"GIF image data of no bytes",
         joined({gifStart, {0x2c, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 0}, {0x3b}})},
        {"GIF image of width 0", joined({gifStart,
                                         {0x2c, 0, 0, 0, 0, 0, 0, 2, 0, 0},
                                         Bytes(gifPixels.begin() + 10, gifPixels.end()),
                                         {0x3b}})},
        {"GIF extension past the end", joined({gifStart, {0x21, 0xfe, 40, 'x', 'y'}})},
        {"GIF unknown block", joined({gifStart, {0x99}, gifPixels, {0x3b}})},
        {"GIF with no image", joined({gifStart, {0x3b}})},
    };
}

// Runs check in a child process and waits at most a second for it: a decoder that never returns
// must fail the test, not hang the suite. The child exits with check's result.
ChildResult inChildWithinASecond(const std::function<int()>& check) {
    // The string the child could send back is left unused; the verdict travels in the exit status
    // alone. An exit status holds only 0 to 255, which is why the callers shift their negative
    // results upwards.
    return runInChildWithin(1000, [&check](std::string&) { return check(); });
}

TEST_F(ImageFormatTest, DamagedPngAndGifFilesAreRefusedWithinASecond) {
    for (const DamageCase& c : damagedFiles()) {
        SCOPED_TRACE(c.what);
        // 10 + the error: the loader refused it with error 0, as an undecodable file.
        const ChildResult loaded = inChildWithinASecond([&] {
            testing::internal::CaptureStdout();
            const int error = loadError(c.bytes);
            const std::string out = testing::internal::GetCapturedStdout();
            // The console line must come first in the output, hence find at position 0. A refusal
            // with error 0 ends as 10 when that line was printed and 90 when it was not; a file
            // that decoded ends as 9 or 89.
            return out.find("\nError is *** ") == 0 ? 10 + error : 90 + error;
        });
        EXPECT_TRUE(loaded.exited) << "the loader did not come back within a second";
        EXPECT_EQ(loaded.status, 10 + kFileLoaderBadData);
        // The shift keeps every outcome apart: 10 is refused with the stream closed, 9 decoded, 8
        // decoded with the stream open and 7 refused with the stream open.
        const ChildResult tinted = inChildWithinASecond([&] { return 10 + tintedError(c.bytes); });
        EXPECT_TRUE(tinted.exited) << "the tinted decode did not come back within a second";
        EXPECT_EQ(tinted.status, 10 + kFileLoaderBadData)
            << "refused with error 0, its stream closed";
    }
}

// ---- well-formed files -------------------------------------------------------------------------

TEST_F(ImageFormatTest, WellFormedFilesOfEveryKindAreStillTaken) {
    // The loops add 15 PNGs: grey at five depths, palette at four, and RGB, grey with alpha and
    // RGBA at two each. The other pairs are skipped because PNG does not define them.
    std::vector<std::pair<std::string, Bytes>> files;
    for (const int colourType : {0, 2, 3, 4, 6}) {
        for (const int depth : {1, 2, 4, 8, 16}) {
            PngPicture picture;
            picture.width = 3;
            picture.height = 2;
            picture.depth = depth;
            picture.colourType = colourType;
            const int max = (1 << depth) - 1;
            for (int i = 0; i < 6 * pngChannels(colourType); ++i) {
                // Steps of 7 modulo 2^depth keep each sample within its depth: at 2 bits the run
                // is 0, 3, 2, 1 and again. For a palette image the samples are indices, so they
                // also stay inside the palette built below.
                picture.samples.push_back(uint16_t(i * 7 % (max + 1)));
            }
            if (colourType == 3) {
                // The shift binds tighter than the comparison, so this is 3 * 2^depth bytes,
                // capped at 768 for 256 colours. Depth 1 gives 6 bytes and depth 8 exactly 768;
                // the cap matters only at 16, which is skipped next.
                picture.palette.assign(size_t(3) << depth > 768 ? 768 : size_t(3) << depth, 0x40);
            }
            // Palette indices go up to 8 bits.
            if (colourType == 3 && depth == 16) {
                continue;
            }
            // Colour types with more than one channel exist only at 8 and 16 bits.
            if ((colourType == 2 || colourType == 4 || colourType == 6) && depth < 8) {
                continue;
            }
            files.emplace_back("PNG type " + std::to_string(colourType) + " at " +
                                   std::to_string(depth),
                               pngOf(picture));
        }
    }
    // The image data in two chunks, one after the other.
    const Bytes data = pngImageData(pngScanlines(kSmallRgba));
    // The cut falls in the middle of one zlib stream, so neither half can be unpacked alone; the
    // decoder has to join consecutive IDAT chunks. With a text chunk between them the data would
    // count as damaged, as one of the cases above expects.
    const Bytes firstHalf(data.begin(), data.begin() + long(data.size() / 2));
    const Bytes secondHalf(data.begin() + long(data.size() / 2), data.end());
    files.emplace_back(
        "PNG with ancillary chunks, split data and bytes after IEND",
        joined({pngFile({smallHeader(), pngChunk("gAMA", {0, 1, 0x86, 0xa0}),
                         pngChunk("tEXt", {'k', 0, 'v'}), pngChunk("IDAT", firstHalf),
                         pngChunk("IDAT", secondHalf), end()}),
                {'j', 'u', 'n', 'k'}}));
    // One pixel is enough for the interlaced case: it falls into the first of the seven passes and
    // the others are empty, so the data is the same as without interlacing.
    const Bytes oneRgba = pngImageData({{10, 20, 30, 40}});
    files.emplace_back("PNG interlaced", pngFile({pngChunk("IHDR", pngHeaderData(1, 1, 8, 6, 1)),
                                                  pngChunk("IDAT", oneRgba), end()}));
    files.emplace_back("GIF", gifOf(kSmallGif));
    GifPicture transparent = kSmallGif;
    transparent.transparentIndex = 2;
    files.emplace_back("GIF with a transparent colour", gifOf(transparent));
    files.emplace_back("GIF with a local colour table and two images",
                       joined({gifHeader(kSmallGif),
                               gifImage(kSmallGif, true),
                               gifTransparency(1),
                               gifImage(kSmallGif),
                               {0x3b}}));
    // Byte 4 is the 9 of "GIF89a". The picture has no transparent index, so no extension block, a
    // GIF89a feature, is in the file.
    Bytes gif87 = gifOf(kSmallGif);
    gif87[4] = '7';
    files.emplace_back("GIF87a", gif87);

    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        EXPECT_EQ(loadError(file.second), -1);
        // -1 also says that the stream was closed after the decode.
        EXPECT_EQ(tintedError(file.second), -1);
    }
}

// ---- colour layouts ----------------------------------------------------------------------------

struct LayoutCase {
    std::string what;
    PngPicture picture;
    // 0xAARRGGBB per pixel; a fully transparent pixel only needs alpha 0.
    std::vector<uint32_t> expected;
};

// The tRNS data of a truecolour image: the transparent colour as three 16-bit samples.
Bytes rgbTransparency(uint16_t r, uint16_t g, uint16_t b) {
    // The samples are 16 bits wide and big-endian at any image depth. At depth 8 the value sits in
    // the low byte: 1, 2, 3 becomes 0 1 0 2 0 3.
    return {uint8_t(r >> 8), uint8_t(r), uint8_t(g >> 8), uint8_t(g), uint8_t(b >> 8), uint8_t(b)};
}

// Each picture is a single row, because the test compares row 0 only and takes expected by x.
std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    // Grey at every depth: black, white, a middle value (white again at 1 bit); then the same
    // with the white one named transparent.
    const struct {
        int depth;
        uint16_t white;
        uint16_t middle;
        // The middle value scaled to 8 bits: 2 of 3 is 170 and 6 of 15 is 102. At 16 bits 77 * 257
        // is 0x4d4d, whose high byte is 77 again.
        uint8_t middle8;
    } greys[] = {{1, 1, 1, 255},
                 {2, 3, 2, 170},
                 {4, 15, 6, 102},
                 {8, 255, 77, 77},
                 {16, 65535, 77 * 257, 77}};
    for (const auto& g : greys) {
        const std::string depth = std::to_string(g.depth);
        PngPicture picture{3, 1, g.depth, 0, {0, g.white, g.middle}, {}, {}};
        cases.push_back({"grey at " + depth, picture, {grey(0), grey(255), grey(g.middle8)}});
        picture.transparency = {uint8_t(g.white >> 8), uint8_t(g.white)};
        // At 1 bit the middle sample equals the white one, so naming white transparent clears
        // both; at the other depths the middle pixel stays opaque.
        cases.push_back({"grey with tRNS at " + depth,
                         picture,
                         {grey(0), grey(255, 0), grey(g.middle8, g.middle == g.white ? 0 : 255)}});
    }
    for (const int depth : {8, 16}) {
        const std::string name = std::to_string(depth);
        // 257 is 65535 / 255, so it stretches an 8-bit value over the 16-bit range with both bytes
        // equal: 200 becomes 0xc8c8. Either depth must then give the same 8-bit colours.
        const uint16_t k = depth == 16 ? 257 : 1;
        cases.push_back({"grey and alpha at " + name,
                         PngPicture{4,
                                    1,
                                    depth,
                                    4,
                                    {uint16_t(255 * k), 0, uint16_t(255 * k), uint16_t(255 * k),
                                     uint16_t(60 * k), uint16_t(128 * k), 0, uint16_t(255 * k)},
                                    {},
                                    {}},
                         {grey(255, 0), grey(255), grey(60, 128), grey(0)}});
        // Pure black in an RGB picture without tRNS is expected to arrive transparent: the second
        // pixel's 0 has alpha 0. The grey cases above expect their black to stay opaque.
        cases.push_back(
            {"RGB at " + name,
             PngPicture{2,
                        1,
                        depth,
                        2,
                        {uint16_t(200 * k), uint16_t(10 * k), uint16_t(30 * k), 0, 0, 0},
                        {},
                        {}},
             {argb(255, 200, 10, 30), 0}});
        // With a tRNS chunk it is the colour named there that turns transparent. It is scaled by k
        // like the samples, since the two are compared at the image's own depth.
        cases.push_back(
            {"RGB with tRNS at " + name,
             PngPicture{2,
                        1,
                        depth,
                        2,
                        {uint16_t(200 * k), uint16_t(10 * k), uint16_t(30 * k), uint16_t(1 * k),
                         uint16_t(2 * k), uint16_t(3 * k)},
                        {},
                        rgbTransparency(uint16_t(1 * k), uint16_t(2 * k), uint16_t(3 * k))},
             {argb(255, 200, 10, 30), argb(0, 1, 2, 3)}});
        // The second pixel keeps its full 255 in each colour at alpha 64, so the colours must not
        // be multiplied by alpha.
        cases.push_back(
            {"RGBA at " + name,
             PngPicture{2,
                        1,
                        depth,
                        6,
                        {uint16_t(200 * k), uint16_t(10 * k), uint16_t(30 * k), uint16_t(255 * k),
                         uint16_t(255 * k), uint16_t(255 * k), uint16_t(255 * k), uint16_t(64 * k)},
                        {},
                        {}},
             {argb(255, 200, 10, 30), argb(64, 255, 255, 255)}});
    }
    for (const int depth : {1, 2, 4, 8}) {
        const std::string name = std::to_string(depth);
        // Two entries, so that indices 0 and 1 reach all of it even at 1 bit.
        const Bytes palette = {255, 255, 255, 200, 10, 30};
        cases.push_back({"palette at " + name,
                         PngPicture{2, 1, depth, 3, {0, 1}, palette, {}},
                         {argb(255, 255, 255, 255), argb(255, 200, 10, 30)}});
        // tRNS may be shorter than the palette: its single 0 clears entry 0, and entry 1, which
        // has no value, stays opaque.
        cases.push_back({"palette with one transparent entry at " + name,
                         PngPicture{2, 1, depth, 3, {0, 1}, palette, {0}},
                         {grey(255, 0), argb(255, 200, 10, 30)}});
        cases.push_back({"palette with partial alpha at " + name,
                         PngPicture{2, 1, depth, 3, {0, 1}, palette, {100, 200}},
                         {grey(255, 100), argb(200, 200, 10, 30)}});
    }
    return cases;
}

TEST_F(ImageFormatTest, EveryColourTypeAndDepthArrivesWithItsColoursAndTransparency) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.what);
        const RefPtr<RecordedImage> image = load(pngOf(c.picture));
        ASSERT_EQ(image->getWidth(), c.picture.width);
        for (int x = 0; x < c.picture.width; ++x) {
            const uint32_t want = c.expected[size_t(x)];
            const uint32_t got = image->at(x, 0);
            if (want >> 24 == 0) {
                // Compares alpha alone, because the colour under a fully transparent pixel cannot
                // be seen and may differ between decoding paths.
                EXPECT_EQ(got >> 24, 0u) << "pixel " << x << ": " << std::hex << got;
            } else {
                EXPECT_EQ(got, want)
                    << "pixel " << x << std::hex << ": got " << got << ", want " << want;
            }
        }
    }
}

} // namespace
