/*
 * Tests the small file that holds the menu's players, mode and difficulty, first as exact bytes
 * and a round trip, then with files that must be refused.
 */
#include "records/MenuChoices.h"

#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

using namespace records_test;

TEST(MenuChoicesTest, GoldenBytesAndRoundTrip) {
    ScratchFolder temp;
    const MenuChoices choices{1, 5, 3};
    ASSERT_TRUE(writeMenuChoices(choices, temp.folder()));
    // A four-byte tag, then players, mode and difficulty as 32-bit little-endian numbers: 16 bytes
    // in all.
    EXPECT_EQ(readBytes(temp.file("Menu.dat")),
              hex("42 4D 53 30 01 00 00 00 05 00 00 00 03 00 00 00"));
    MenuChoices read;
    ASSERT_TRUE(readMenuChoices(read, temp.folder()));
    EXPECT_EQ(read.players, 1);
    EXPECT_EQ(read.mode, 5);
    EXPECT_EQ(read.difficulty, 3);
}

TEST(MenuChoicesTest, RejectedFilesChangeNothing) {
    struct Case {
        const char* what;
        const char* bytes;
    };
    const Case cases[] = {
        {"mode 6", "42 4D 53 30 00 00 00 00 06 00 00 00 02 00 00 00"},
        {"players 2", "42 4D 53 30 02 00 00 00 00 00 00 00 02 00 00 00"},
        {"difficulty -1", "42 4D 53 30 00 00 00 00 00 00 00 00 FF FF FF FF"},
        {"short", "42 4D 53 30 01 00 00 00 05 00 00 00 03 00 00"},
        {"foreign", "42 4D 53 31 01 00 00 00 05 00 00 00 03 00 00 00"},
    };
    for (const Case& c : cases) {
        // A new folder per case makes sure the .bad file checked below comes from this case.
        ScratchFolder temp;
        writeBytes(temp.file("Menu.dat"), hex(c.bytes));
        // These start values differ from the defaults a reader might fall back to and from the
        // file's, so a partly applied file would show. The refused file must also be kept, byte
        // for byte, under the .bad name.
        MenuChoices read{0, 1, 4};
        EXPECT_FALSE(readMenuChoices(read, temp.folder())) << c.what;
        EXPECT_EQ(read.mode, 1) << c.what;
        EXPECT_EQ(read.difficulty, 4) << c.what;
        EXPECT_EQ(readBytes(temp.file("Menu.dat.bad")), hex(c.bytes)) << c.what;
    }
}
