/*
 * Runs two image loaders on pictures built in memory and compares the sizes, pixels and error
 * codes that come back with worked-out values. The base fixture plugs a recording graphics object
 * into a fake load context, so a loaded image can be read back pixel by pixel. Loads go through
 * load(), and errorOf() turns a thrown loader error into a number that can be compared. The
 * derived fixture puts a package into the same context. Its tests must call openPackage() before
 * loading, because the atlas is cut from a sheet in that package and not from the stream.
 */
#include "assets/BBImageLoader.h"
#include "assets/LoadContext.h"
#include "assets/PackageFile.h"
#include "assets/SDLImageLoader.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/assets/PackageFixtures.h"
#include "tests/support/FakeLoadContext.h"
#include "tests/support/MemoryAssetIO.h"
#include "tools/png/PngWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    // Each part is widened before the shift because a uint8_t promotes to a signed int, which 128
    // << 24 would overflow. argb(128, 10, 20, 30) gives 0x800A141E.
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// An RGBA PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB.
template <class F> std::vector<uint8_t> pngOf(int width, int height, F pixel) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixel(x, y);
            // The encoder takes bytes in R, G, B, A order while the packed value has alpha on top,
            // so alpha moves to the end: 0x800A141E is stored as 0A 14 1E 80.
            uint8_t* out = &rgba[(size_t(y) * width + x) * 4];
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
            out[3] = uint8_t(p >> 24);
        }
    }
    return encodePng(rgba.data(), width, height, width * 4);
}

// A stream that claims more bytes than it can deliver.
class ShortStream : public MemoryAssetIO {
public:
    ShortStream() : MemoryAssetIO(std::string("0123456789")) {}
    // Only the end position is falsified. Seeking to the end and asking for the position gives a
    // size of 20, while reading from the start yields just ten bytes.
    int32_t tell() override { return MemoryAssetIO::tell() == 10 ? 20 : MemoryAssetIO::tell(); }
};

class ImageLoaderTest : public testing::Test {
protected:
    void SetUp() override { m_context.m_graphics = &m_graphics; }
    // Runs after each test of this fixture and of the one derived from it, so a wrong byte count
    // given to the graphics fails the test even if its pixels matched.
    void TearDown() override { EXPECT_TRUE(m_graphics.m_byteCountsMatch); }

    // Adopts the reference the loader returns, so the caller's RefPtr releases it. The cast is
    // unchecked: it holds only while the loader makes its images through m_graphics. A loader
    // error passes straight through to the caller.
    RefPtr<RecordedImage> load(FileLoader& loader, AssetIO* stream) {
        return RefPtr<RecordedImage>::adopt(
            static_cast<RecordedImage*>(loader.load(m_context, stream)));
    }
    RefPtr<RecordedImage> loadBytes(const std::vector<uint8_t>& bytes) {
        // The test keeps its own reference, so the stream can still be asked afterwards whether
        // the loader closed it.
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        RefPtr<RecordedImage> image = load(m_loader, stream.get());
        EXPECT_TRUE(stream->isClosed());
        return image;
    }
    // Gives the code of the error thrown by m_loader, or -1 if the load succeeded, in which case
    // the image is dropped at once.
    int errorOf(AssetIO* stream) {
        try {
            load(m_loader, stream);
        } catch (const FileLoaderError& error) {
            return error;
        }
        return -1;
    }

    FakeLoadContext m_context;
    ImageRecordingGraphics m_graphics;
    SDLImageLoader m_loader;
};

TEST_F(ImageLoaderTest, A24BitImageKeysOutPureBlackAndIsOpaqueElsewhere) {
    // The alpha mask is 0, so the picture has no alpha of its own. Three pixels of 24 bits make
    // rows of 9 bytes, which a BMP pads to 12, so a loader that ignored the row pitch would shift
    // the second row.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0xff0000, 0xff00, 0xff, 0);
    ASSERT_NE(nullptr, surface);
    // With these masks a pixel value is plain 0xRRGGBB. 0x000001 is the near miss: the key must
    // match pure black exactly and not merely dark colours.
    const uint32_t colours[6] = {0x000000, 0x102030, 0x000001, 0xffffff, 0x000000, 0x800000};
    for (int i = 0; i < 6; ++i) {
        SDL_Rect pixel = {Sint16(i % 3), Sint16(i / 3), 1, 1};
        SDL_FillRect(surface, &pixel, colours[i]);
    }
    // Writes an empty file just to get a path in the test folder; SDL_SaveBMP then fills it.
    const std::string path = writeTestFile("rgb.bmp", {});
    ASSERT_EQ(0, SDL_SaveBMP(surface, path.c_str()));
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());

    const RefPtr<RecordedImage> image = loadBytes(bmp);
    ASSERT_EQ(3, image->getWidth());
    ASSERT_EQ(2, image->getHeight());
    for (int i = 0; i < 6; ++i) {
        // Black turns into 0, which is transparent as well as black, while 0x000001 becomes
        // 0xff000001.
        const uint32_t expected = colours[i] == 0 ? 0 : 0xff000000 | colours[i];
        EXPECT_EQ(expected, image->at(i % 3, i / 3)) << i;
    }
}

TEST_F(ImageLoaderTest, A32BitImageKeepsItsOwnAlpha) {
    const RefPtr<RecordedImage> image = loadBytes(pngOf(2, 2, [](int x, int y) {
        const uint32_t pixels[4] = {argb(0, 0, 0, 0), argb(128, 10, 20, 30), argb(255, 0, 0, 0),
                                    argb(1, 255, 254, 253)};
        return pixels[y * 2 + x];
    }));
    EXPECT_EQ(argb(0, 0, 0, 0), image->at(0, 0));
    EXPECT_EQ(argb(128, 10, 20, 30), image->at(1, 0));
    EXPECT_EQ(argb(255, 0, 0, 0), image->at(0, 1)) << "opaque black stays black and opaque";
    // Bright colours under an alpha of 1 must come back unchanged; multiplying them by their alpha
    // would have reduced them to almost nothing.
    EXPECT_EQ(argb(1, 255, 254, 253), image->at(1, 1));
}

TEST_F(ImageLoaderTest, LargeImagesAreScaledIntoTheTextureLimitByNearestNeighbour) {
    // The longer side becomes 2048 and the other shrinks in proportion, rounded down but never
    // below 1. For 1000 x 3000 the width is 1000 * 2048 / 3000 = 682.67, so 682; for 2049 x 10 the
    // height is 9.995, so 9; for 5000 x 1 it would be 0 and is held at 1.
    const struct {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {4096, 1024, 2048, 512}, {1000, 3000, 682, 2048}, {2048, 2048, 2048, 2048},
        {2049, 10, 2048, 9},     {5000, 1, 2048, 1},      {1, 5000, 1, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Red and green repeat every 256 pixels, so blue carries the higher bits of both
        // coordinates. Shifts bind tighter than ^, so (300, 600) gives red 44, green 88 and blue 1
        // ^ (2 << 4) = 33.
        auto pattern = [](int x, int y) {
            return argb(255, uint8_t(x), uint8_t(y), uint8_t(x >> 8 ^ y >> 8 << 4));
        };
        const RefPtr<RecordedImage> image = loadBytes(pngOf(c.width, c.height, pattern));
        ASSERT_EQ(c.expectedWidth, image->getWidth());
        ASSERT_EQ(c.expectedHeight, image->getHeight());
        const int xs[] = {0, c.expectedWidth / 3, c.expectedWidth - 1};
        const int ys[] = {0, c.expectedHeight / 2, c.expectedHeight - 1};
        for (int x : xs) {
            for (int y : ys) {
                // Each axis uses its own ratio of source size to rounded target size, cut down to
                // a whole pixel. In the 1000 x 3000 case, column 681 comes from 681 * 1000 / 682 =
                // 998; the height's ratio of 3000 / 2048 would have given 997.
                const int sourceX = int(int64_t(x) * c.width / c.expectedWidth);
                const int sourceY = int(int64_t(y) * c.height / c.expectedHeight);
                EXPECT_EQ(pattern(sourceX, sourceY), image->at(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(ImageLoaderTest, APictureLargerThanTheRenderersLargestTextureAfterScalingIsRefused) {
    const struct {
        int width, height, largest;
        bool taken;
    } cases[] = {
        // 0: the renderer cannot say, and the scaling alone decides.
        {300, 10, 0, true},
        {300, 10, 512, true},
        {256, 256, 256, true},
        {257, 10, 256, false},
        {10, 257, 256, false},
        // Scaled to 2048 x 512 first, which a renderer of 2048 takes and one of 1024 does not.
        {4096, 1024, 2048, true},
        {4096, 1024, 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " under " +
                     std::to_string(c.largest));
        // The context lives through the whole loop, so the limit has to be set again for each
        // case. A side equal to the limit is taken: 256 passes under 256 and 257 does not.
        m_context.m_largestImageSide = c.largest;
        const std::vector<uint8_t> png = pngOf(
            c.width, c.height, [](int x, int y) { return argb(255, uint8_t(x), uint8_t(y), 9); });
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(png));
        testing::internal::CaptureStdout();
        const int error = errorOf(stream.get());
        // Capture ends before the checks, so that their own failure messages are not swallowed.
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(error, c.taken ? -1 : int(kFileLoaderBadData));
        EXPECT_EQ(out.find("larger than the renderer's largest texture") != std::string::npos,
                  !c.taken)
            << out;
    }
}

TEST_F(ImageLoaderTest, UndecodableBytesPrintTheDecoderErrorAndFailWithZero) {
    const RefPtr<MemoryAssetIO> stream =
        RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(std::string("this is no picture")));
    testing::internal::CaptureStdout();
    const int error = errorOf(stream.get());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(kFileLoaderBadData, error);
    // Position 0 is required, not mere presence: the message, with its leading newline, must be
    // the first thing printed.
    EXPECT_EQ(0u, out.find("\nError is *** ")) << out;
}

// Both streams must give the cannot-open code, not the kFileLoaderBadData that a complete but
// undecodable file gives.
TEST_F(ImageLoaderTest, AnEmptyOrShortStreamIsAFileThatCannotBeRead) {
    const RefPtr<MemoryAssetIO> empty = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(""));
    EXPECT_EQ(kFileLoaderCannotOpen, errorOf(empty.get()));
    const RefPtr<ShortStream> shortStream = RefPtr<ShortStream>::adopt(new ShortStream());
    EXPECT_EQ(kFileLoaderCannotOpen, errorOf(shortStream.get()));
}

class PieceAtlasTest : public ImageLoaderTest {
protected:
    // The default sheet: every pixel a colour of its own, so misplaced cells show.
    static uint32_t sheetPixel(int x, int y) {
        // Blue holds bit 8 of x and, from bit 2 up, the high bits of y, so the two never overlap
        // on a 512 x 704 sheet. (450, 300) gives alpha 200, red 194, green 44 and blue 1 | 4 = 5.
        // Alpha stays between 200 and 249, so no sheet pixel equals the 0 of an empty atlas pixel.
        return argb(uint8_t(200 + x % 50), uint8_t(x), uint8_t(y), uint8_t(x >> 8 | y >> 8 << 2));
    }

    void openPackage(bool withSheet) {
        // The unrelated member is present either way, so without the sheet the package still opens
        // and has an entry; only the sheet is lacking.
        std::vector<std::pair<std::string, std::string>> members = {{"other.png", "x"}};
        if (withSheet) {
            const std::vector<uint8_t> png = pngOf(512, 704, sheetPixel);
            members.emplace_back("Themes/default/Images/bloops_default.png",
                                 std::string(png.begin(), png.end()));
        }
        const TestPackage built = makeTestPackage(members);
        const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("atlas.bpk", built.m_bytes), built.m_signature));
        m_context.m_package = package;
    }

    BBImageLoader m_pieces;
};

TEST_F(PieceAtlasTest, AnyFileGivesTheAtlasOfTheDefaultSheetsLastColumn) {
    openPackage(true);
    for (const std::string& bytes : {std::string(), std::string("whatever it holds")}) {
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        const RefPtr<RecordedImage> atlas = load(m_pieces, stream.get());
        EXPECT_EQ(0, stream->readCalls()) << "the file's own bytes are never read";
        ASSERT_EQ(512, atlas->getWidth());
        ASSERT_EQ(256, atlas->getHeight());
        // Counting gives one failure with a total, where a check inside the loop could report up
        // to 131072 of them.
        int mismatches = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 512; ++x) {
                // The last 64 columns, 448 to 511, keep their sheet coordinates, and the rest of
                // the atlas must be fully zero.
                const uint32_t expected = x >= 448 ? sheetPixel(x, y) : 0;
                mismatches += atlas->at(x, y) != expected;
            }
        }
        EXPECT_EQ(0, mismatches);
    }
}

TEST_F(PieceAtlasTest, WithoutTheDefaultSheetTheAtlasCannotBeMade) {
    openPackage(false);
    const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(""));
    try {
        load(m_pieces, stream.get());
        // Reached only if the load returned normally, so a missing error cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const FileLoaderError& error) {
        EXPECT_EQ(kFileLoaderCannotOpen, error);
    }
}

} // namespace
