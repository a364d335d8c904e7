#include "tests/sound/SoundPackage.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

#include "assets/PackageFile.h"
#include "tools/bpkpack/PackageSigner.h"
#include "tools/bpkpack/PackageWriter.h"

RefPtr<PackageFile>
makeSoundPackage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    static const PackageSigner signer;
    static int serial = 0;
    PackageWriter writer;
    for (const auto& member : members) {
        writer.addMember(member.first, member.second);
    }
    const std::vector<uint8_t> bytes = writer.build();
    const std::vector<uint8_t> signature = signer.sign(bytes);

    const char* folder = std::getenv("BLOOP_TEST_OUTPUT");
    const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/sound-" +
                             std::to_string(getpid()) + "-" + std::to_string(++serial) + ".bpk";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(out);
    const std::vector<uint8_t>& key = signer.getPublicKey();
    RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
        new PackageFile(path.c_str(), key.data(), key.size(), signature.data(), signature.size()));
    // The package keeps its file open; the name can go now.
    unlink(path.c_str());
    return package;
}
