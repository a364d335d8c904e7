// The window's icon read from the package: the default theme's application picture, pixel for
// pixel in the renderer's layout; nothing when the package lacks it or it does not decode.

#include "assets/AppIcon.h"
#include "assets/AssetManager.h"
#include "assets/PackageFile.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/assets/HandMadeImages.h"
#include "tests/assets/PackageFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kIconMember[] = "Themes/default/Images/icon.png";

class AppIconTest : public testing::Test {
protected:
    // Packs the members into a package file, opens it with the matching signature and reads the
    // icon through a manager with no loader registered. The manager is shut down before returning,
    // so the tests check pixels that must stand on their own.
    bool readFrom(const std::vector<std::pair<std::string, std::string>>& members,
                  WindowIcon& icon) {
        const TestPackage built = makeTestPackage(members);
        const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("icon.bpk", built.m_bytes), built.m_signature));
        AssetManager manager("/res/", package.get());
        const bool read = readAppIcon(&manager, icon);
        manager.shutdown();
        return read;
    }
};

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(AppIconTest, TheThemesApplicationPictureBecomesTheIcon) {
    // 3 x 2 RGBA: every pixel its own colour, one half transparent.
    const PngPicture picture{3,
                             2,
                             8,
                             6,
                             {255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 255,
                              10,  20, 30, 128, 40, 50,  60, 0,   255, 255, 255, 255},
                             {},
                             {}};
    WindowIcon icon;
    // The unrelated member comes first, so taking the first entry instead of looking the icon up
    // by name would fail here.
    ASSERT_TRUE(readFrom({{"other.png", "x"}, {kIconMember, text(pngOf(picture))}}, icon));
    ASSERT_EQ(icon.width, 3);
    ASSERT_EQ(icon.height, 2);
    ASSERT_EQ(icon.pixels.size(), 6u);
    EXPECT_EQ(icon.pixels[0], 0xffff0000u);
    EXPECT_EQ(icon.pixels[1], 0xff00ff00u);
    EXPECT_EQ(icon.pixels[2], 0xff0000ffu);
    // The bytes 10, 20, 30, 128 become 0x80 alpha, 0x0a red, 0x14 green, 0x1e blue: alpha sits in
    // the top byte and the colours are not scaled by it.
    EXPECT_EQ(icon.pixels[3], 0x800a141eu);
    // For a fully transparent pixel just the alpha is fixed; its colour bits are left open.
    EXPECT_EQ(icon.pixels[4] >> 24, 0u);
    EXPECT_EQ(icon.pixels[5], 0xffffffffu);
}

TEST_F(AppIconTest, NoPictureOrADamagedOneLeavesTheIconEmpty) {
    WindowIcon icon;
    EXPECT_FALSE(readFrom({{"other.png", "x"}}, icon));
    EXPECT_TRUE(icon.empty());
    const Bytes png = pngOf(PngPicture{2, 2, 8, 0, {1, 2, 3, 4}, {}, {}});
    // A PNG ends with a 12-byte IEND chunk (length, type and checksum, 4 bytes each), so this
    // picture has its pixel data but no end.
    EXPECT_FALSE(readFrom({{kIconMember, text(Bytes(png.begin(), png.end() - 12))}}, icon));
    EXPECT_TRUE(icon.empty());
}

} // namespace
