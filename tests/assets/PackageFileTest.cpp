/*
 * Checks how a package file is opened, verified and searched, and how damaged input is refused.
 * Packages are built or damaged in memory, signed, written to a scratch file and then opened. A
 * good package gives readable members, while a bad one ends the process with exit code 1 and a
 * message, so those cases run as death tests in a child process. Damage comes in two kinds: bytes
 * changed after signing, which the signature must catch, and bad numbers signed as they are, which
 * only the layout checks can catch.
 */
#include "assets/PackageFile.h"
#include "core/AssetIO.h"
#include "core/RefPtr.h"
#include "tests/assets/PackageFixtures.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// "a.txt" = "hello" and "dir/b.bin" = "0123456789"; the directory ends at byte 46.
TestPackage twoMembers() {
    // The header takes 8 bytes: magic and count. An entry is a 4-byte name length, the name, a
    // 4-byte offset and a 4-byte size, so the first takes 17 bytes (8 to 24) and the second 21 (25
    // to 45). The data follows: "hello" at 46 to 50, the digits at 51 to 60.
    return makeTestPackage({{"a.txt", "hello"}, {"dir/b.bin", "0123456789"}});
}

// Writes the lowest byte first: 0x7FFFFFF0 becomes F0 FF FF 7F.
void appendLE32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

// Only the first 8 bytes of a package. The count is written as given, so a caller can claim
// entries that it never adds.
std::vector<uint8_t> header(uint32_t count) {
    std::vector<uint8_t> bytes = {'B', 'P', 'K', '0'};
    appendLE32(bytes, count);
    return bytes;
}

// Reads from the current position and leaves the stream at its end, so a second call on the same
// stream gives an empty string.
std::string readAll(AssetIO* io) {
    std::string text;
    char c;
    while (io->read(&c, 1, 1) == 1) {
        text += c;
    }
    return text;
}

// There is no failure result to check: a package that cannot be opened ends the whole test
// process.
RefPtr<PackageFile> openOrDie(const TestPackage& package, const std::string& name) {
    return RefPtr<PackageFile>::adopt(
        openTestPackage(writeTestFile(name, package.m_bytes), package.m_signature));
}

class PackageFileDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    static void expectCorrupt(const std::string& path, const std::vector<uint8_t>& signature) {
        // The open runs in a child process, so its exit does not end the test run. Both the exit
        // code and the text on stderr must match.
        EXPECT_EXIT(openTestPackage(path, signature), testing::ExitedWithCode(1),
                    "Corrupt data file");
    }
};

TEST(PackageFileTest, MembersReadBackByExactNameAndUnknownNamesGiveNull) {
    const RefPtr<PackageFile> package = openOrDie(twoMembers(), "members.bpk");
    const RefPtr<AssetIO> a = RefPtr<AssetIO>::adopt(package->open("a.txt"));
    const RefPtr<AssetIO> b = RefPtr<AssetIO>::adopt(package->open("dir/b.bin"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ("hello", readAll(a.get()));
    EXPECT_EQ("0123456789", readAll(b.get()));
    // Wrong case, a name cut short and a trailing space each miss, so lookup neither folds case,
    // matches prefixes nor trims.
    EXPECT_EQ(nullptr, package->open("A.txt"));
    EXPECT_EQ(nullptr, package->open("a.tx"));
    EXPECT_EQ(nullptr, package->open("dir/b.bin "));

    ASSERT_EQ(2u, package->getEntryCount());
    EXPECT_EQ(String("dir/b.bin"), package->getEntryName(1));
    // Offsets count from the start of the file: the directory ends at 46 and "hello" takes 5
    // bytes.
    EXPECT_EQ(51, package->getEntry(1).m_offset);
    EXPECT_EQ(10, package->getEntry(1).m_size);
}

TEST(PackageFileTest, ALaterEntryOfTheSameNameWins) {
    const RefPtr<PackageFile> package =
        openOrDie(makeTestPackage({{"x", "old"}, {"y", "why"}, {"x", "new!"}}), "dup.bpk");
    const RefPtr<AssetIO> x = RefPtr<AssetIO>::adopt(package->open("x"));
    EXPECT_EQ("new!", readAll(x.get()));
}

TEST(PackageFileTest, ACountBelowOneIsAnEmptyDirectory) {
    // The count is taken as signed: 0xFFFFFFFB is -5 and 0x80000000 is the lowest 32-bit value.
    for (const uint32_t count : {0u, 0xFFFFFFFBu, 0x80000000u}) {
        std::vector<uint8_t> bytes = header(count);
        // Fills the space after the header with bytes that would make a nonsense entry, so reading
        // even one entry would show.
        bytes.resize(40, 'z');
        const RefPtr<PackageFile> package = openOrDie(signTestBytes(bytes), "empty.bpk");
        EXPECT_EQ(0u, package->getEntryCount()) << count;
        EXPECT_EQ(nullptr, package->open("")) << count;
        EXPECT_EQ(nullptr, package->open("z")) << count;
    }
}

TEST(PackageFileTest, DigestOfAFileMatchesAnInMemoryDigestAndCountsItsBytes) {
    // More than one 64 KiB piece, and not a multiple of it.
    std::vector<uint8_t> bytes(200001);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = uint8_t(i * 31 + 7);
    }
    FILE* file = std::fopen(writeTestFile("digest.bin", bytes).c_str(), "rb");
    ASSERT_NE(nullptr, file);
    uint8_t digest[PackageFile::kDigestSize];
    int64_t size = 0;
    ASSERT_TRUE(PackageFile::digestFile(file, digest, size));
    std::fclose(file);
    EXPECT_EQ(int64_t(bytes.size()), size);
    // The signer digests in memory; a signature that verifies proves the two digests agree.
    const std::vector<uint8_t> signature = testSigner().sign(bytes);
    const std::vector<uint8_t>& key = testSigner().getPublicKey();
    EXPECT_TRUE(PackageFile::verifyDigest(digest, key.data(), key.size(), signature.data(),
                                          signature.size()));
    // A single changed bit must be refused, which shows that the success above depended on the
    // digest.
    digest[19] ^= 1;
    EXPECT_FALSE(PackageFile::verifyDigest(digest, key.data(), key.size(), signature.data(),
                                           signature.size()));
}

TEST_F(PackageFileDeathTest, AnyFlippedByteIsCorrupt) {
    const TestPackage package = twoMembers();
    // The positions below are worked out from the 61-byte layout, so a change to twoMembers() has
    // to be carried over to them.
    ASSERT_EQ(61u, package.m_bytes.size());
    const struct {
        const char* what;
        size_t position;
    } flips[] = {
        {"magic", 0},   {"count", 4}, {"name length", 8},      {"name byte", 12},
        {"offset", 17}, {"size", 21}, {"first data byte", 46}, {"last byte", 60},
    };
    for (const auto& flip : flips) {
        SCOPED_TRACE(flip.what);
        std::vector<uint8_t> bytes = package.m_bytes;
        // Flipping a bit always changes the byte: the count 2 becomes 34, the name length 5
        // becomes 37. Each case starts from a fresh copy, so just one byte differs from what was
        // signed.
        bytes[flip.position] ^= 0x20;
        expectCorrupt(writeTestFile("flip.bpk", bytes), package.m_signature);
    }
}

TEST_F(PackageFileDeathTest, ADamagedLayoutThatIsSignedIsStillCorrupt) {
    // Each of these carries a valid signature, so only the bounds checks stand between the
    // damaged numbers and a huge allocation or read.
    std::vector<uint8_t> hugeCount = header(0x7FFFFFFF);
    hugeCount.resize(100);

    // As a signed number this length is -1; as an unsigned one it is far beyond the 40-byte file.
    std::vector<uint8_t> hugeName = header(1);
    appendLE32(hugeName, 0xFFFFFFFF);
    hugeName.resize(40);

    // 0x7FFFFFF0 + 0x20 is 0x80000010, negative as a signed 32-bit number, so a sum kept in 32
    // bits would seem to lie below the file size of 40.
    std::vector<uint8_t> pastTheEnd = header(1);
    appendLE32(pastTheEnd, 1);
    pastTheEnd.push_back('a');
    appendLE32(pastTheEnd, 0x7FFFFFF0); // offset + size wraps in 32 bits
    appendLE32(pastTheEnd, 0x20);
    pastTheEnd.resize(40);

    // Offset -1 plus size 1 is 0, which is within the file, so the offset needs a check of its own
    // beside the sum.
    std::vector<uint8_t> negativeOffset = header(1);
    appendLE32(negativeOffset, 1);
    negativeOffset.push_back('a');
    appendLE32(negativeOffset, 0xFFFFFFFF);
    appendLE32(negativeOffset, 1);
    negativeOffset.resize(40);

    // The offset, 21, is valid: it is where the directory ends. The size is -16 and the sum 5, so
    // again the sum alone would not show the damage.
    std::vector<uint8_t> negativeSize = header(1);
    appendLE32(negativeSize, 1);
    negativeSize.push_back('a');
    appendLE32(negativeSize, 21);
    appendLE32(negativeSize, 0xFFFFFFF0);
    negativeSize.resize(40);

    // An entry takes at least 12 bytes, even without a name, and the 24 bytes after the header are
    // just enough for two of those. The first entry uses 13, leaving 11 for the second.
    std::vector<uint8_t> shortDirectory = header(2);
    appendLE32(shortDirectory, 1);
    shortDirectory.push_back('a');
    appendLE32(shortDirectory, 0);
    appendLE32(shortDirectory, 1);
    shortDirectory.resize(32); // passes the count check, but the second entry runs out

    std::vector<uint8_t> tooShortForAHeader = {'B', 'P', 'K'};

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"count 0x7fffffff in 100 bytes", hugeCount},
        {"name length 0xffffffff", hugeName},
        {"offset + size past the end", pastTheEnd},
        {"negative offset", negativeOffset},
        {"negative size", negativeSize},
        {"directory cut short", shortDirectory},
        {"no room for the header", tooShortForAHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Signs the damaged bytes themselves, so a refusal cannot come from a signature mismatch.
        const TestPackage signedBytes = signTestBytes(c.bytes);
        expectCorrupt(writeTestFile("layout.bpk", signedBytes.m_bytes), signedBytes.m_signature);
    }
}

TEST_F(PackageFileDeathTest, TruncatedFilesAndBadKeysOrSignaturesAreCorrupt) {
    const TestPackage package = twoMembers();
    std::vector<uint8_t> truncated = package.m_bytes;
    // Cuts the file inside the second directory entry, while the signature is still that of all 61
    // bytes.
    truncated.resize(30);
    expectCorrupt(writeTestFile("truncated.bpk", truncated), package.m_signature);
    expectCorrupt(writeTestFile("empty.bpk", {}), package.m_signature);

    const std::string path = writeTestFile("good.bpk", package.m_bytes);
    // Used first as a signature and then, further down, as a key; neither may be accepted.
    const std::vector<uint8_t> junk = {0x30, 0x03, 0x02, 0x01, 0x01};
    expectCorrupt(path, junk);
    expectCorrupt(path, {});

    const std::vector<uint8_t>& key = testSigner().getPublicKey();
    const std::vector<uint8_t>& signature = package.m_signature;
    // Calls the constructor directly, because openTestPackage() takes no key.
    EXPECT_EXIT(
        new PackageFile(path.c_str(), junk.data(), junk.size(), signature.data(), signature.size()),
        testing::ExitedWithCode(1), "Corrupt data file");
    // File and signature are both good here and the key is well formed, but it belongs to another
    // signer.
    const PackageSigner otherSigner;
    const std::vector<uint8_t>& otherKey = otherSigner.getPublicKey();
    EXPECT_EXIT(new PackageFile(path.c_str(), otherKey.data(), otherKey.size(), signature.data(),
                                signature.size()),
                testing::ExitedWithCode(1), "Corrupt data file");
    // The same file against the right key opens, so the cases above fail for their own fault.
    delete new PackageFile(path.c_str(), key.data(), key.size(), signature.data(),
                           signature.size());
}

TEST_F(PackageFileDeathTest, AMissingFileIsMissingNotCorrupt) {
    // The empty signature would make an existing file corrupt, as the test above shows, so the
    // missing file must be noticed first.
    EXPECT_EXIT(openTestPackage("/nonexistent/Bloop.bpk", {}), testing::ExitedWithCode(1),
                "Missing data file: The application could not find a required file.\n"
                "Please re-install and try again.");
}

TEST_F(PackageFileDeathTest, OnlyARegularFileOfAPackagesSizeIsRead) {
    // Each child gives up after a few seconds, so that a device read for ever fails the test
    // instead of holding up the suite.
    // A death test's child runs the test again from its start, in the same scratch folder, so
    // it finds the folder and the FIFO already made.
    const std::string folder = scratchPath("folder.bpk");
    const std::string fifo = scratchPath("fifo.bpk");
    struct stat info;
    // Making the folder or FIFO may fail because it is already there; that is accepted only if
    // what is there has the right type.
    ASSERT_TRUE(::mkdir(folder.c_str(), 0700) == 0 ||
                (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)));
    ASSERT_TRUE(::mkfifo(fifo.c_str(), 0600) == 0 ||
                (::stat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)));
    // A device that never ends, a folder, and a FIFO without a writer, on which a plain open for
    // reading would block. All three must be reported as missing, not as corrupt.
    for (const std::string& path : {std::string("/dev/zero"), folder, fifo}) {
        SCOPED_TRACE(path);
        EXPECT_EXIT(
            {
                ::alarm(10);
                openTestPackage(path, {});
            },
            testing::ExitedWithCode(1), "Missing data file");
    }
    ::rmdir(folder.c_str());
    // Reached by the parent only, since a child ends inside its EXPECT_EXIT.
    std::remove(fifo.c_str());

    // Longer than the directory's 32-bit offsets can reach: refused before a byte is read.
    const std::string huge = writeTestFile("huge.bpk", {'B', 'P', 'K', '0'});
    // Stretches the 4-byte file to 2147483648 bytes, one more than a signed 32-bit offset can
    // hold. The cast comes before the addition, which would overflow in int.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(INT32_MAX) + 1), 0);
    // If the alarm goes off, the child dies from a signal and not with exit code 1, so a slow read
    // of the whole file fails the check.
    EXPECT_EXIT(
        {
            ::alarm(10);
            openTestPackage(huge, {});
        },
        testing::ExitedWithCode(1), "Corrupt data file");
    std::remove(huge.c_str());
}

TEST_F(PackageFileDeathTest, TheShippedKeyIsAPlaceholderInTestsAndRejectsEveryPackage) {
    const TestPackage package = twoMembers();
    const std::string path = writeTestFile("shipped.bpk", package.m_bytes);
    // The same bytes open with the test signer's key and signature, so this refusal comes from
    // what the one-argument constructor uses instead of them.
    EXPECT_EXIT(new PackageFile(path.c_str()), testing::ExitedWithCode(1), "Corrupt data file");
}

} // namespace
