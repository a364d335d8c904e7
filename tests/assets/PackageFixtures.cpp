/*
 * Packs, signs and opens small packages with one signer that the process makes on first use and
 * keeps. Member contents become package bytes, the bytes get a signature, and a PackageFile is
 * later opened from a file and that signature. Opening uses the public key of the same signer, so
 * the signature fits only while the file holds the bytes that were signed.
 */
#include "tests/assets/PackageFixtures.h"

#include "assets/PackageFile.h"
#include "tests/support/ScratchFile.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

const PackageSigner& testSigner() {
    static const PackageSigner signer;
    return signer;
}

TestPackage makeTestPackage(const std::vector<std::pair<std::string, std::string>>& members) {
    PackageWriter writer;
    for (const auto& member : members) {
        writer.addMember(member.first,
                         std::vector<uint8_t>(member.second.begin(), member.second.end()));
    }
    return signTestBytes(writer.build());
}

TestPackage signTestBytes(const std::vector<uint8_t>& bytes) {
    TestPackage package;
    package.m_bytes = bytes;
    package.m_signature = testSigner().sign(bytes);
    return package;
}

std::string writeTestFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = scratchPath(name);
    FILE* out = std::fopen(path.c_str(), "wb");
    // Empty bytes skip the write, as data() may then be null, and leave an empty file.
    if (out == nullptr ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())) {
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(out);
    return path;
}

PackageFile* openTestPackage(const std::string& path, const std::vector<uint8_t>& signature) {
    const std::vector<uint8_t>& key = testSigner().getPublicKey();
    return new PackageFile(path.c_str(), key.data(), key.size(), signature.data(),
                           signature.size());
}
