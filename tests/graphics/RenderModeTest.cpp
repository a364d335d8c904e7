/*
 * Drives GLGraphics through changes of video mode against a recording driver, then checks the
 * order and arguments of the calls it logged. The fixture supplies a ready m_graphics with its
 * m_driver and m_host; tests that look at the first start, or need another host, build their own.
 * Several tests clear the log just before the change they study, so that the indices they compare
 * belong to that change alone. The last two tests leave the recorder and ask SdlGlDriver itself
 * about threads and renderer names.
 */
#include <cstdio>
#include <thread>

#include "core/FatalAlert.h"
#include "graphics/Font.h"
#include "graphics/GLFont.h"
#include "graphics/SdlGlDriver.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// Names the calls allowed between a video start and the mode that follows. setVideoMode is not
// among them, so the loops that use this stop just short of it.
bool isVideoCall(const std::string& name) {
    return name == "initVideo" || name == "quitVideo" || name == "enableUnicode" ||
           name == "setAttribute" || name == "getDesktopSize" || name == "setWindowIcon";
}

TEST_F(GraphicsTest, FirstModeStartsVideoBeforeAnyGLCall) {
    RecordingRenderDriver driver;
    GLGraphics graphics(testResourceDir(), 800, 600, false, &driver, nullptr);
    const auto names = driver.namesSince(0);
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], "initVideo");
    const int setMode = driver.indexOf("setVideoMode");
    // indexOf gives -1 for a call that was not made, and this loop would then check nothing; the
    // count of setVideoMode calls below catches that case.
    for (int i = 0; i < setMode; ++i) {
        EXPECT_TRUE(isVideoCall(names[i])) << names[i];
    }
    const auto mode = driver.callsNamed("setVideoMode");
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_EQ(mode[0].args, (std::vector<float>{800, 600, 32, 0}));
    EXPECT_EQ(driver.count("quitVideo"), 0);
    EXPECT_EQ(driver.glCallsWithoutContext(), 0);
    EXPECT_FALSE(graphics.isFullScreen());
}

TEST_F(GraphicsTest, TheWindowIconGoesToEveryVideoStartBeforeItsFirstMode) {
    RecordingRenderDriver driver;
    RecordingVideoHost host;
    host.icon.width = 2;
    host.icon.height = 1;
    host.icon.pixels = {0xff102030u, 0x00000000u};
    GLGraphics graphics(testResourceDir(), 800, 600, false, &driver, &host);
    const auto icons = driver.callsNamed("setWindowIcon");
    ASSERT_EQ(icons.size(), 1u);
    // The arguments are compared as floats, which hold 24 significant bits, so the expected
    // 0xff102030 rounds to 0xff102000.
    EXPECT_EQ(icons[0].args, (std::vector<float>{2, 1, float(0xff102030u)}));
    EXPECT_GT(driver.indexOf("setWindowIcon"), driver.indexOf("initVideo"));
    EXPECT_LT(driver.indexOf("setWindowIcon"), driver.indexOf("setVideoMode"));

    // A resize keeps the window and its icon; a switch to full screen makes a new window.
    driver.clearCalls();
    graphics.setVideoMode(1040, 780);
    EXPECT_EQ(driver.count("setWindowIcon"), 0);
    // -1, -1 asks for full screen. The new initVideo marks the restart, and the searches after it
    // start from there.
    graphics.setVideoMode(-1, -1);
    const int restart = driver.indexOf("initVideo");
    ASSERT_GE(restart, 0);
    EXPECT_GT(driver.indexOf("setWindowIcon", restart), restart);
    EXPECT_LT(driver.indexOf("setWindowIcon", restart), driver.indexOf("setVideoMode", restart));

    // Without an icon nothing is handed over.
    RecordingRenderDriver plain;
    GLGraphics without(testResourceDir(), 800, 600, false, &plain, &m_host);
    EXPECT_EQ(plain.count("setWindowIcon"), 0);
}

TEST_F(GraphicsTest, WindowedResizeKeepsTheWindowAndItsTextures) {
    GLImage* image = makeImage(16, 16);
    const uint32_t texture = image->getTexture();
    m_driver.clearCalls();
    m_graphics->setVideoMode(1040, 780);
    EXPECT_EQ(m_driver.count("quitVideo"), 0);
    EXPECT_EQ(m_driver.count("initVideo"), 0);
    EXPECT_EQ(m_driver.count("deleteTexture"), 0);
    // Both checks are needed: the number alone would also match if the image kept the name of a
    // deleted texture.
    EXPECT_EQ(image->getTexture(), texture);
    EXPECT_TRUE(m_driver.isTextureAlive(texture));
    EXPECT_EQ(m_graphics->getWindowWidth(), 1040);
    // A swap right after the resize lets software GL pick up the new size before the next
    // frame is drawn.
    const int setMode = m_driver.indexOf("setVideoMode");
    EXPECT_GT(m_driver.indexOf("swapBuffers", setMode), setMode);
    image->release();
}

TEST_F(GraphicsTest, SwitchToFullScreenRestartsVideoWithNothingBetweenRestartAndSetMode) {
    GLImage* image = makeImage(16, 16);
    Font* font = m_graphics->getFont("VeraBd.ttf", 12);
    m_graphics->clear();
    m_graphics->drawText("Hello", font, kWhite, Vector3());
    GLFont* glFont = static_cast<GLFont*>(font);
    // The text now has a texture in the font's cache, which gives the restart a second texture to
    // delete and a cache to empty.
    const uint32_t textTexture = glFont->getTextTexture("Hello");
    ASSERT_NE(textTexture, 0u);

    m_driver.clearCalls();
    m_graphics->setVideoMode(-1, -1);

    // Old textures go while their context is current, and nothing but SDL video calls fall
    // between the restart and the new mode.
    const int quit = m_driver.indexOf("quitVideo");
    const int setMode = m_driver.indexOf("setVideoMode");
    // These stop the test at once because the loop below indexes names from quit; a -1 there would
    // read before the start of the vector.
    ASSERT_GE(quit, 0);
    ASSERT_GT(setMode, quit);
    const auto names = m_driver.namesSince(0);
    for (int i = quit; i < setMode; ++i) {
        EXPECT_TRUE(isVideoCall(names[i])) << names[i];
    }
    EXPECT_EQ(m_driver.count("deleteTexture"), 2); // the image's and the text's
    EXPECT_LT(m_driver.indexOf("deleteTexture"), quit);
    // The image's texture was read back before it went, as nothing else holds its pixels.
    EXPECT_GE(m_driver.indexOf("readTexture"), 0);
    EXPECT_GT(m_driver.indexOf("deleteTexture", m_driver.indexOf("readTexture")), 0);
    EXPECT_EQ(m_driver.indexOf("deleteTexture", quit), -1);
    EXPECT_EQ(m_driver.glCallsWithoutContext(), 0);
    EXPECT_EQ(m_driver.strayDeletions(), 0);

    // Full screen: a frameless window the size of the monitor, the image uploaded again from
    // the pixels read back, which then go; the font's cache gone.
    EXPECT_EQ(m_driver.callsNamed("setVideoMode")[0].args, (std::vector<float>{1440, 900, 32, 1}));
    EXPECT_TRUE(m_graphics->isFullScreen());
    EXPECT_NE(image->getTexture(), 0u);
    // The log was cleared before the switch, so this is the first texture made since; it may only
    // come once the new mode has given a context.
    EXPECT_GT(m_driver.indexOf("createTexture"), setMode);
    const RecordingRenderDriver::Texture* uploaded = m_driver.texture(image->getTexture());
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ(uploaded->format, RenderDriver::PixelFormat::BGRA);
    EXPECT_EQ(std::vector<uint32_t>(16 * 16, 0xFF808080u),
              std::vector<uint32_t>(reinterpret_cast<const uint32_t*>(uploaded->pixels.data()),
                                    reinterpret_cast<const uint32_t*>(uploaded->pixels.data()) +
                                        16 * 16));
    EXPECT_EQ(image->getPixels(), nullptr);
    EXPECT_FALSE(glFont->isTextCached("Hello"));
    // The larger ratio of the 800 x 600 view to the monitor wins: 800 / 1440 is about 0.556 and
    // 600 / 900 is 0.667, so the height decides and the whole view fits.
    EXPECT_FLOAT_EQ(glFont->getScale(), 0.6666667f);
    // Draws a frame with the image and font kept across the restart, where a texture name left
    // over from the old context would be bound.
    m_graphics->clear();
    m_graphics->drawImage(image, Vector3(), 0, kWhite);
    m_graphics->drawText("Hello", font, kWhite, Vector3());
    m_graphics->present();
    EXPECT_EQ(m_driver.strayBinds(), 0);

    // The host was asked first, while the old window lived, and told last.
    ASSERT_GE(m_host.events.size(), 2u);
    // Events from earlier modes may come first, so the pair is read from the end. With fewer than
    // two, size() - 2 would wrap round to a huge index.
    const auto& prepare = m_host.events[m_host.events.size() - 2];
    EXPECT_EQ(prepare.what, "prepare");
    EXPECT_TRUE(prepare.fullScreen);
    EXPECT_TRUE(prepare.restart);
    EXPECT_EQ(m_host.events.back().what, "set");
    EXPECT_TRUE(m_host.events.back().fullScreen);
    EXPECT_EQ(m_host.events.back().width, 1440);

    // And back: another restart, the same image again.
    m_driver.clearCalls();
    // Leaving full screen restarts video too, unlike a resize between two windowed sizes, so the
    // image needs a new texture once more.
    m_graphics->setVideoMode(800, 600);
    EXPECT_EQ(m_driver.count("quitVideo"), 1);
    EXPECT_FALSE(m_graphics->isFullScreen());
    EXPECT_TRUE(m_driver.isTextureAlive(image->getTexture()));
    EXPECT_EQ(m_driver.glCallsWithoutContext(), 0);
    font->release();
    image->release();
}

TEST_F(GraphicsTest, FullScreenWithoutAHostUsesTheDesktopSize) {
    RecordingRenderDriver driver;
    driver.setDesktopSize(1024, 768);
    GLGraphics graphics(testResourceDir(), 800, 600, true, &driver, nullptr);
    EXPECT_EQ(driver.callsNamed("setVideoMode")[0].args, (std::vector<float>{1024, 768, 32, 1}));
    EXPECT_FLOAT_EQ(graphics.getScale(), 800.0f / 1024);
}

TEST_F(GraphicsTest, AnUploadLetsThePixelsGoAndASecondOneReplacesTheTexture) {
    GLImage* image = makeImage(4, 4);
    const uint32_t first = image->getTexture();
    EXPECT_EQ(image->getPixels(), nullptr) << "no pixels held once uploaded";
    // Nothing held: nothing to upload, the texture stays.
    image->upload();
    EXPECT_EQ(image->getTexture(), first);
    EXPECT_TRUE(m_driver.isTextureAlive(first));
    // Read back, the pixels upload into a new texture and go again.
    image->holdPixels();
    ASSERT_NE(image->getPixels(), nullptr);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(image->getPixels())[15], 0xFF808080u);
    image->upload();
    EXPECT_NE(image->getTexture(), first);
    EXPECT_FALSE(m_driver.isTextureAlive(first));
    EXPECT_EQ(image->getPixels(), nullptr);
    EXPECT_EQ(m_driver.liveTextureCount(), 1);
    image->release();
    EXPECT_EQ(m_driver.liveTextureCount(), 0);
    EXPECT_EQ(m_graphics->getLiveImageCount(), 0);
}

TEST_F(GraphicsTest, PendingImageUploadedByARestartIsNotLeakedByItsLateFinishLoad) {
    std::vector<uint32_t> pixels(16, 0xFF00FF00u);
    // Four rows of 4 pixels at 4 bytes each: a pitch of 16 and 64 bytes in all. finishLoad is held
    // back until after the restart, which uploads the image by itself.
    Image* image = m_graphics->createImage(pixels.data(), 64, 4, 4, 16);
    m_graphics->setVideoMode(-1, -1);
    ASSERT_NE(static_cast<GLImage*>(image)->getTexture(), 0u);
    image->finishLoad();
    // A second upload that left the first texture behind would make this 2.
    EXPECT_EQ(m_driver.liveTextureCount(), 1);
    image->release();
}

TEST_F(GraphicsTest, FailedModeRetriesAsAnEightHundredBySixHundredWindow) {
    struct Case {
        int width;
        int height;
    };
    // One case stays windowed and the other restarts video; both must end in the same small
    // window.
    for (const Case c : {Case{1040, 780}, Case{-1, -1}}) {
        SCOPED_TRACE(c.width);
        m_driver.clearCalls();
        m_driver.failNextSetModes(1);
        m_graphics->setVideoMode(c.width, c.height);
        const auto modes = m_driver.callsNamed("setVideoMode");
        ASSERT_EQ(modes.size(), 2u);
        EXPECT_EQ(modes[1].args, (std::vector<float>{800, 600, 32, 0}));
        EXPECT_FALSE(m_graphics->isFullScreen());
        // The state must follow the retry, not the mode asked for: 800 / 800 gives a scale of 1,
        // and the host hears of the window that was really set.
        EXPECT_FLOAT_EQ(m_graphics->getScale(), 1.0f);
        EXPECT_FALSE(m_host.events.back().fullScreen);
        EXPECT_EQ(m_host.events.back().width, 800);
        EXPECT_EQ(m_driver.glCallsWithoutContext(), 0);
    }
}

// Takes the place of the alert so that its title and text reach stderr, where the death tests
// match them.
void showOnStderr(const String& title, const String& text) {
    std::fprintf(stderr, "shown [%s] [%s]\n", title.c_str(), text.c_str());
}

TEST_F(GraphicsTest, ModeThatCannotBeSetAtAllEndsTheProgram) {
    // In this style the child process runs the test again from its start up to the statement, so
    // the fixture and the alert function are set up there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setFatalAlertFunction(showOnStderr);
    // Two failures are needed: 1280 x 960 and then the retry at 800 x 600. They are set and used
    // up in the child, so the parent's driver has none pending for the next statement.
    EXPECT_EXIT(
        {
            m_driver.failNextSetModes(2);
            m_graphics->setVideoMode(1280, 960);
        },
        ::testing::ExitedWithCode(1),
        "shown \\[Video Mode Error\\] \\[Bloopland could not set the video mode");
    // Here one failure is enough, as the mode asked for is already the one a retry would use.
    EXPECT_EXIT(
        {
            m_driver.failNextSetModes(1);
            m_graphics->setVideoMode(800, 600);
        },
        ::testing::ExitedWithCode(1),
        "shown \\[Video Mode Error\\] \\[Bloopland could not set the video mode");
    // The X server gone while the video restarts for full screen: the same
    // alert, not a crash.
    EXPECT_EXIT(
        {
            m_driver.failNextVideoStarts(1);
            m_graphics->setVideoMode(-1, -1);
        },
        ::testing::ExitedWithCode(1),
        "shown \\[Video Mode Error\\] \\[Bloopland could not set the video mode");
    // The function is set for the whole process, so it must not stay in place for the tests that
    // follow.
    setFatalAlertFunction(nullptr);
}

TEST_F(GraphicsTest, CreatedImagesCopyRowsWhenPitchIsWider) {
    // 3 x 2 pixels, each row padded to 16 bytes; pixel value = 0x10 * row + column.
    std::vector<uint32_t> source(8, 0xDEADBEEFu);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Row 1, column 2 puts 0x12 at index 6. Indices 3 and 7 are the row padding and keep
            // 0xDEADBEEF.
            source[row * 4 + column] = 0x10u * row + column;
        }
    }
    Image* image = m_graphics->createImage(source.data(), 32, 3, 2, 16);
    GLImage* glImage = static_cast<GLImage*>(image);
    ASSERT_EQ(glImage->getTextureWidth(), 4);
    ASSERT_EQ(glImage->getTextureHeight(), 2);
    const uint32_t* kept = reinterpret_cast<const uint32_t*>(glImage->getPixels());
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(kept[row * 4 + column], 0x10u * row + column);
        }
        EXPECT_EQ(kept[row * 4 + 3], 0u) << "padding is never read from the source";
    }
    image->release();

    // A power-of-two image with tight rows is copied whole.
    std::vector<uint32_t> square(4 * 4);
    for (size_t i = 0; i < square.size(); ++i) {
        square[i] = static_cast<uint32_t>(i);
    }
    image = m_graphics->createImage(square.data(), 64, 4, 4, 16);
    kept = reinterpret_cast<const uint32_t*>(static_cast<GLImage*>(image)->getPixels());
    EXPECT_EQ(std::vector<uint32_t>(kept, kept + 16), square);
    image->release();
}

TEST_F(GraphicsTest, ImagesMadeOnAnotherThreadSurviveModeChanges) {
    std::vector<uint32_t> pixels(8 * 8, 0xFFFFFFFFu);
    // Written by the loader thread alone until the join and read only afterwards, so it needs no
    // lock.
    std::vector<Image*> made;
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            made.push_back(m_graphics->createImage(pixels.data(), 256, 8, 8, 32));
        }
    });
    // Alternates 1040 x 780 with 800 x 600 while the loader may still be adding images, so both
    // threads use the graphics object at once.
    for (int i = 0; i < 20; ++i) {
        m_graphics->setVideoMode(i % 2 == 0 ? 1040 : 800, i % 2 == 0 ? 780 : 600);
    }
    loader.join();
    EXPECT_EQ(m_graphics->getLiveImageCount(), 200);
    for (Image* image : made) {
        image->release();
    }
    EXPECT_EQ(m_graphics->getLiveImageCount(), 0);
}

TEST_F(GraphicsTest, FontsAreSharedByNameAndSize) {
    Font* a = m_graphics->getFont("VeraBd.ttf", 12);
    Font* b = m_graphics->getFont("VeraBd.ttf", 12);
    Font* c = m_graphics->getFont("VeraBd.ttf", 14);
    EXPECT_EQ(a, b);
    // Two getFont calls gave one object with two references, so the font lives until both are
    // released; the other size is a font of its own.
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_NE(a, c);
    EXPECT_EQ(m_graphics->getLiveFontCount(), 2);
    a->release();
    b->release();
    EXPECT_EQ(m_graphics->getLiveFontCount(), 1);
    c->release();
    EXPECT_EQ(m_graphics->getLiveFontCount(), 0);
}

} // namespace

namespace {

// The driver is made on the main thread and used from another. Were the call let through, the join
// would return and the statement would finish, which fails the test.
TEST(SdlGlDriverTest, GLCallOffTheMainThreadEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SdlGlDriver driver;
            std::thread loader([&driver] { driver.bindTexture(1); });
            loader.join();
        },
        "OpenGL call off the main thread");
}

// Only llvmpipe keeps a copy of the fragment state per change in the frame it bins; waiting
// for any other renderer would only slow it down.
TEST(SdlGlDriverTest, OnlyMesasBinningRasteriserWaitsBetweenStateChanges) {
    // The word inside another renderer's brackets must not match, and a null name, which
    // glGetString can give without a context, means no wait.
    const struct {
        const char* renderer;
        bool waits;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"llvmpipe", true},
        {"softpipe", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 (llvmpipe-free)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer != nullptr ? c.renderer : "(null)");
        const int changes = SdlGlDriver::stateChangesPerSettle(c.renderer);
        if (c.waits) {
            EXPECT_GT(changes, 1);
        } else {
            EXPECT_EQ(changes, 0);
        }
    }
}

} // namespace
