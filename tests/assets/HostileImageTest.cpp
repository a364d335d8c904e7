// Pictures a player might import that are not what they claim: every prefix of a small file of
// each kind, headers that claim more pixels than the game takes, other kinds under a picture's
// name, and things that are no regular file at all. Each fails cleanly, and the next sound
// picture still loads.

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/FileAssetIO.h"
#include "assets/ImageCheck.h"
#include "assets/ImageContainer.h"
#include "assets/ImageDecoding.h"
#include "assets/SDLImageLoader.h"
#include "core/FileLoaderError.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/assets/HandMadeImages.h"
#include "tests/assets/PackageFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeLoadContext.h"
#include "tests/support/MemoryAssetIO.h"
#include "tests/support/ScratchFile.h"
#include "tools/png/PngWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The picture has 4 x 3 = 12 pixels, and the colour ramp and the file offsets patched further down
// rely on it being this small.
constexpr int kWidth = 4;
constexpr int kHeight = 3;

// Gives each pixel its own colour without wrapping a byte: for i from 0 to 11 red runs 40 to 227,
// green 200 down to 79 and blue 90 to 145. Red would wrap from i = 13 on (40 + 17 * 13 = 261), so
// a larger picture needs smaller steps.
Bytes smallRgb() {
    Bytes rgb;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        rgb.push_back(uint8_t(40 + 17 * i));
        rgb.push_back(uint8_t(200 - 11 * i));
        rgb.push_back(uint8_t(90 + 5 * i));
    }
    return rgb;
}

// Widens each RGB triple to RGBA with alpha 255, because encodePng is handed rows of kWidth * 4 =
// 16 bytes.
Bytes smallPng() {
    const Bytes rgb = smallRgb();
    Bytes rgba;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    }
    return encodePng(rgba.data(), kWidth, kHeight, kWidth * 4);
}

// The palette has four colours, so the colour table takes 12 bytes and the image descriptor starts
// at 13 + 12 = 25. The test of too many pixels patches the GIF at that offset, so a change of
// palette size has to be followed there.
Bytes smallGif() {
    GifPicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
    for (int i = 0; i < kWidth * kHeight; ++i) {
        picture.indices.push_back(uint8_t(i % 4));
    }
    return gifOf(picture);
}

struct SmallFile {
    const char* kind;
    Bytes bytes;
};

// The order is part of the contract: one test picks files by index to patch them, and the header
// test pairs them by position with its list of ImageKind values.
std::vector<SmallFile> smallFiles() {
    return {{"PNG", smallPng()},
            {"JPEG", jpegOf(kWidth, kHeight, smallRgb())},
            {"GIF", smallGif()},
            {"BMP", bmpOf(kWidth, kHeight, smallRgb())},
            {"TIFF", tiffOf(kWidth, kHeight, smallRgb())}};
}

// length must not exceed bytes.size(); 0 gives an empty file.
Bytes prefix(const Bytes& bytes, size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + long(length));
}

void putBigEndian16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}

// Negative numbers arrive already converted to unsigned, so -16000 is 0xffffc180 and is written as
// 80 c1 ff ff.
void putLittleEndian32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

// The offset of the first JPEG frame header's height.
size_t jpegFrameHeight(const Bytes& jpeg) {
    // Starts after the two-byte start-of-image marker and looks for FF C0, the baseline frame
    // header. Two marker bytes, two length bytes and one precision byte come before the height,
    // hence i + 5; the width follows two bytes later.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            return i + 5;
        }
    }
    return 0;
}

// Sends the same bytes down two paths, the game's image loader and the decoder of tinted images.
// Each call gets a fresh stream, while m_loader is shared by the calls of a test, so a load after
// a failure also shows that the failure left nothing behind in it.
class HostileImageTest : public testing::Test {
protected:
    void SetUp() override { m_context.m_graphics = &m_graphics; }

    // -1 for an image, else the loader's error; the console line is swallowed.
    int loadError(const Bytes& bytes) {
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        // The catch lies inside the capture so that a refusal also reaches GetCapturedStdout.
        // googletest allows one stdout capture at a time, so one left open would bring down the
        // next call.
        testing::internal::CaptureStdout();
        int error = -1;
        try {
            const RefPtr<Asset> image =
                RefPtr<Asset>::adopt(m_loader.load(m_context, stream.get()));
        } catch (const FileLoaderError& thrown) {
            error = thrown;
        }
        m_lastOutput = testing::internal::GetCapturedStdout();
        return error;
    }
    // Does not touch m_lastOutput, so a test may call it and still read what the last loadError
    // printed.
    int tintedError(const Bytes& bytes) {
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        try {
            SDL_FreeSurface(decodeTintedImage(stream.get(), ImageTint{1, 1, 1, 1}));
            return -1;
        } catch (const FileLoaderError& error) {
            return error;
        }
    }

    FakeLoadContext m_context;
    ImageRecordingGraphics m_graphics;
    SDLImageLoader m_loader;
    std::string m_lastOutput;
};

TEST_F(HostileImageTest, EveryPrefixOfEachKindFailsCleanlyAndTheWholeFileStillLoads) {
    for (const SmallFile& file : smallFiles()) {
        SCOPED_TRACE(file.kind);
        ASSERT_EQ(loadError(file.bytes), -1) << m_lastOutput;
        ASSERT_EQ(tintedError(file.bytes), -1);
        // In a child, so that a decoder that crashes or loops on a cut file fails the test
        // instead of ending it. 0: every prefix refused, and the whole file loaded after them.
        const ChildResult outcome = runInChildWithin(20000, [&](std::string&) {
            // Stops one byte short of the whole file, which has to load, and starts at 0, the
            // empty file. The tinted decoder is asked only once the loader has refused the same
            // prefix.
            for (size_t length = 0; length < file.bytes.size(); ++length) {
                if (loadError(prefix(file.bytes, length)) == -1 ||
                    tintedError(prefix(file.bytes, length)) == -1) {
                    std::fprintf(stderr, "%s cut at %zu bytes decoded\n", file.kind, length);
                    return 1;
                }
            }
            // Runs in the same child and on the same loader that has just refused all the
            // prefixes; 2 tells this failure from the 1 of a prefix that decoded.
            return loadError(file.bytes) == -1 ? 0 : 2;
        });
        EXPECT_TRUE(outcome.exited) << "the prefixes took the decoder down or too long";
        EXPECT_EQ(outcome.status, 0);
    }
}

// Both claimed sides stay below 16384, so it is the limit on pixels that has to answer: 16000 *
// 16000 is 256,000,000, against the 25,000,000 that the header test finds accepted.
TEST_F(HostileImageTest, AHeaderClaimingTooManyPixelsIsRefusedBeforeDecoding) {
    const std::vector<SmallFile> files = smallFiles();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // A PNG of 1 KB that claims 16000 x 16000 would have the decoder allocate 1 GB.
    Bytes png = files[0].bytes;
    // The new IHDR chunk is 25 bytes long (length 4, type 4, data 13, CRC 4), like the one it
    // replaces right after the 8-byte signature. pngChunk computes a matching CRC, so the file
    // cannot be refused for a bad checksum instead of its size.
    const Bytes header = pngChunk("IHDR", pngHeaderData(16000, 16000, 8, 6));
    std::copy(header.begin(), header.end(), png.begin() + 8);
    cases.push_back({"PNG of 16000 x 16000", png});
    Bytes jpeg = files[1].bytes;
    putBigEndian16(jpeg, jpegFrameHeight(jpeg), 16000);
    putBigEndian16(jpeg, jpegFrameHeight(jpeg) + 2, 16000);
    cases.push_back({"JPEG of 16000 x 16000", jpeg});
    Bytes gif = files[2].bytes;
    // The first image's descriptor follows the header and the four-colour table.
    ASSERT_EQ(gif[13 + 12], 0x2c);
    // In the descriptor a marker byte and four position bytes precede the width and height, both
    // little-endian: 80 3e is 0x3e80 = 16000. The logical screen still says 4 x 3, so the image's
    // own size must be checked as well.
    gif[13 + 12 + 5] = 0x80;
    gif[13 + 12 + 6] = 0x3e;
    gif[13 + 12 + 7] = 0x80;
    gif[13 + 12 + 8] = 0x3e;
    cases.push_back({"GIF image of 16000 x 16000", gif});
    Bytes bmp = files[3].bytes;
    // Width and height lie at 18 and 22, after the 14-byte file header and the 4-byte size of the
    // info header. A negative height marks rows stored top down, so the check has to use its
    // magnitude.
    putLittleEndian32(bmp, 18, 16000);
    putLittleEndian32(bmp, 22, uint32_t(-16000));
    cases.push_back({"BMP of 16000 x 16000, top down", bmp});
    Bytes tiff = files[4].bytes;
    // An 8-byte header and a 2-byte entry count put the first 12-byte directory entry at 10 and
    // the second at 22. Each keeps its value 8 bytes in, so the two sizes go to offsets 18 and 30.
    putLittleEndian32(tiff, 10 + 8, 16000);
    putLittleEndian32(tiff, 10 + 12 + 8, 16000);
    cases.push_back({"TIFF of 16000 x 16000", tiff});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadError(c.bytes), kFileLoaderBadData);
        // The error number alone could also come from a decoder that failed later; the message
        // shows that the pixel limit refused the file.
        EXPECT_NE(m_lastOutput.find("more pixels than the game takes"), std::string::npos)
            << m_lastOutput;
        EXPECT_EQ(tintedError(c.bytes), kFileLoaderBadData);
    }
}

// Two colours and one index throughout keep the LZW data simple; the product is taken in size_t.
GifPicture thinGif(int width, int height) {
    GifPicture picture;
    picture.width = width;
    picture.height = height;
    picture.palette = {0, 0, 0, 255, 255, 255};
    picture.indices.assign(size_t(width) * size_t(height), 1);
    return picture;
}

TEST_F(HostileImageTest, ASideOf16384OrMoreIsRefusedBeforeAnyDecoderSeesIt) {
    const GifPicture small = thinGif(4, 3);
    Bytes wideScreen = gifOf(small);
    // Bytes 6 and 7 hold the logical screen's width, little-endian: 00 40 is 0x4000 = 16384. The
    // image inside stays 4 x 3, so only the screen breaks the limit.
    wideScreen[6] = 0x00;
    wideScreen[7] = 0x40;
    const Bytes rgba(size_t(16384) * 4, 200);
    // Encoded at 16383 pixels, the widest side that is taken, and used as it is for the accepted
    // case. The refused case overwrites its IHDR with wideHeader, which claims one pixel more
    // under a valid CRC.
    Bytes widePng = encodePng(rgba.data(), 16383, 1, 16383 * 4);
    const Bytes wideHeader = pngChunk("IHDR", pngHeaderData(16384, 1, 8, 6));
    const struct {
        const char* what;
        Bytes bytes;
        bool taken;
    } cases[] = {
        {"GIF of 16383 x 1", gifOf(thinGif(16383, 1)), true},
        {"GIF of 16384 x 1", gifOf(thinGif(16384, 1)), false},
        {"GIF of 1 x 16384", gifOf(thinGif(1, 16384)), false},
        {"GIF whose screen is 16384 wide, its image 4 x 3", wideScreen, false},
        {"GIF whose second image is 16384 x 1",
         joined({gifHeader(small), gifImage(small), gifImage(thinGif(16384, 1), true), {0x3b}}),
         false},
        {"PNG of 16383 x 1", widePng, true},
        {"PNG of 16384 x 1",
         [&] {
             Bytes png = widePng;
             std::copy(wideHeader.begin(), wideHeader.end(), png.begin() + 8);
             return png;
         }(),
         false},
        {"BMP of 16384 x 1", bmpOf(16384, 1, Bytes(size_t(16384) * 3, 90)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In a child: a decoder that is given one of these may crash.
        const ChildResult outcome = runInChildWithin(20000, [&](std::string& said) {
            const int loaded = loadError(c.bytes);
            // m_lastOutput changes only in the child's memory, so the text is handed back through
            // said and the parent reads it as outcome.answer.
            said = m_lastOutput;
            const int tinted = tintedError(c.bytes);
            if (c.taken) {
                return loaded == -1 && tinted == -1 ? 0 : 1;
            }
            return loaded == kFileLoaderBadData && tinted == kFileLoaderBadData ? 0 : 2;
        });
        // Ends the test at once, because the status and the answer mean nothing when the child did
        // not exit by itself.
        ASSERT_TRUE(outcome.exited) << "the picture took the decoder down";
        EXPECT_EQ(outcome.status, 0) << "1: not taken, 2: not refused";
        if (!c.taken) {
            EXPECT_NE(outcome.answer.find("wider or taller than the game takes"), std::string::npos)
                << outcome.answer;
        }
    }
    EXPECT_EQ(loadError(smallPng()), -1) << "the next picture still loads";
}

TEST(ImageHeader, KindsAndTheLimitsOfPixelsAndSides) {
    const std::vector<SmallFile> files = smallFiles();
    // Same order as smallFiles(), since the loop pairs the two by index.
    const ImageKind kinds[] = {ImageKind::kPng, ImageKind::kJpeg, ImageKind::kGif, ImageKind::kBmp,
                               ImageKind::kTiff};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].kind);
        ImageHeader header;
        ASSERT_EQ(readImageHeader(files[i].bytes.data(), files[i].bytes.size(), header), nullptr);
        EXPECT_EQ(header.kind, kinds[i]);
        EXPECT_EQ(header.width, uint32_t(kWidth));
        EXPECT_EQ(header.height, uint32_t(kHeight));
    }
    // 5000 x 5000 is exactly 25,000,000 pixels and the largest area taken; 16383 x 1525 gives
    // 24,984,075 and passes, one row more gives 25,000,458 and does not. 25000000 x 1 fits the
    // area but breaks the limit on sides. In the last case a 32-bit product would wrap round to 1.
    const struct {
        uint32_t width, height;
        bool taken;
    } sizes[] = {{5000, 5000, true},
                 {5000, 5001, false},
                 {16383, 1525, true},
                 {16383, 1526, false},
                 {16383, 1, true},
                 {16384, 1, false},
                 {1, 16384, false},
                 {25000000, 1, false},
                 {1, 25000001, false},
                 {0, 10, false},
                 {0x7fffffff, 0x7fffffff, false}};
    for (const auto& size : sizes) {
        // The signature and IHDR are enough here: the size is judged without image data or IEND.
        Bytes png = pngFile({pngChunk("IHDR", pngHeaderData(size.width, size.height, 8, 6))});
        ImageHeader header;
        EXPECT_EQ(readImageHeader(png.data(), png.size(), header) == nullptr, size.taken)
            << size.width << " x " << size.height;
    }
}

TEST_F(HostileImageTest, OtherKindsUnderAPictureNameAreRefused) {
    // The explicit length 14 keeps the zero byte that ends the XCF signature; without it the
    // string would stop at 13 characters.
    const std::string xcf = std::string("gimp xcf file\0", 14) + std::string(40, '\0');
    const struct {
        const char* what;
        Bytes bytes;
        int error;
    } cases[] = {
        {"PCX", {0x0a, 5, 1, 8, 0, 0, 0, 0, 3, 0, 2, 0, 72, 0, 72, 0}, kFileLoaderBadData},
        {"XCF", Bytes(xcf.begin(), xcf.end()), kFileLoaderBadData},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, kFileLoaderBadData},
        {"an empty file", {}, kFileLoaderCannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadError(c.bytes), c.error);
        // Only the loader's error number is pinned down; from the tinted decoder any refusal will
        // do.
        EXPECT_NE(tintedError(c.bytes), -1);
    }
    EXPECT_EQ(loadError(smallPng()), -1) << "the next picture still loads";
}

// A loader thread that met a FIFO, a device, a folder or a huge file in a picture's place: each
// fails at once as a file that cannot be opened, and the picture after them loads.
TEST(HostilePlayerFiles, OnlyASmallRegularFileIsEverOpened) {
    const ScratchFolder scratch("hostile");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.path() + "/";
    const std::string fifo = dir + "pipe.png";
    const std::string folder = dir + "folder.png";
    const std::string sparse = dir + "sparse.png";
    const std::string picture = dir + "picture.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // 70 << 20 is 73,400,320 bytes. ftruncate sets the length without writing data, so the file is
    // large by its size alone.
    ASSERT_EQ(::ftruncate(fd, off_t(70) << 20), 0);
    ::close(fd);
    const Bytes png = smallPng();
    FILE* out = std::fopen(picture.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);

    // These calls run in the test process, with no time limit around them. Opening a FIFO for
    // reading blocks until a writer appears, and /dev/zero has no end, so both have to be turned
    // away without a plain open and read.
    for (const std::string& path : {fifo, folder, sparse, std::string("/dev/zero")}) {
        EXPECT_EQ(RefPtr<FileAssetIO>::adopt(FileAssetIO::openPlayerFile(path.c_str())).get(),
                  nullptr)
            << path;
    }

    // The FIFO comes first: were it opened as before, the loader would never come back.
    const ChildResult outcome = runInChildWithin(1000, [&](std::string&) {
        ImageRecordingGraphics graphics;
        AssetManager manager("/res/", static_cast<PackageFile*>(nullptr));
        manager.setMakers(&graphics, nullptr);
        // The temporary RefPtr ends with this statement, so the manager needs a reference of its
        // own to the loader.
        manager.registerLoader("png", RefPtr<SDLImageLoader>::adopt(new SDLImageLoader()).get());
        const RefPtr<RecordingHandler> handler =
            RefPtr<RecordingHandler>::adopt(new RecordingHandler());
        std::unique_ptr<AssetGroup> group(manager.newGroup());
        for (const std::string& path : {fifo, std::string("/dev/zero"), folder, sparse}) {
            group->add(path.c_str(), true);
        }
        const int last = group->add(picture.c_str(), true);
        manager.loadGroupAsync(group.get(), handler.get());
        // The events and the image may be read only after this wait, since the group is loaded
        // asynchronously.
        manager.waitForGroup(group.get());
        int failures = 0;
        for (const std::string& event : handler->m_events) {
            failures += event.compare(0, 7, "failed ") == 0 ? 1 : 0;
        }
        // One failure for each of the four bad paths, and the picture queued behind them must be
        // there. The 4 has to follow the list above.
        return failures == 4 && manager.getImage(last) != nullptr ? 0 : 1;
    });
    EXPECT_TRUE(outcome.exited) << "the loader did not come back within a second";
    EXPECT_EQ(outcome.status, 0);

    ::unlink(fifo.c_str());
    ::rmdir(folder.c_str());
    ::unlink(sparse.c_str());
    ::unlink(picture.c_str());
    ::rmdir(dir.c_str());
}

} // namespace

TEST(HostilePlayerFiles, TheSheetCheckTakesOnlyAFileThatDecodes) {
    const ScratchFolder scratch("sheetcheck");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.path() + "/";
    const Bytes png = smallPng();
    // The ASSERT returns from this lambda only, not from the test; the failure is still recorded.
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        FILE* out = std::fopen((dir + name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    };
    write("whole.png", png);
    // Half the file still begins with the PNG signature, so neither the name nor the first bytes
    // are enough to pass.
    write("cut.png", prefix(png, png.size() / 2));
    write("text.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    // Nobody writes to this FIFO, and canDecodeImage is called in the test process itself, so a
    // blocking open would hang the suite.
    ASSERT_EQ(::mkfifo((dir + "pipe.png").c_str(), 0600), 0);
    const struct {
        const char* name;
        bool decodes;
    } cases[] = {{"whole.png", true},
                 {"cut.png", false},
                 {"text.png", false},
                 {"pipe.png", false},
                 {"missing.png", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(canDecodeImage(String((dir + c.name).c_str())), c.decodes) << c.name;
    }
}
