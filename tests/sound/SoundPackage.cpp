/*
 * Builds a package in memory, signs it, writes it to disk and opens it, handing the caller the
 * reference.
 */
#include "tests/sound/SoundPackage.h"

#include <unistd.h>

#include "assets/PackageFile.h"
#include "tests/assets/PackageFixtures.h"

RefPtr<PackageFile>
makeSoundPackage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    // Counts up for the life of the process, so two packages get different names, sound-1.bpk and
    // then sound-2.bpk.
    static int serial = 0;
    PackageWriter writer;
    for (const auto& member : members) {
        writer.addMember(member.first, member.second);
    }
    const TestPackage built = signTestBytes(writer.build());
    const std::string path =
        writeTestFile("sound-" + std::to_string(++serial) + ".bpk", built.m_bytes);
    RefPtr<PackageFile> package =
        RefPtr<PackageFile>::adopt(openTestPackage(path, built.m_signature));
    // The package keeps its file open; the name can go now.
    unlink(path.c_str());
    return package;
}
