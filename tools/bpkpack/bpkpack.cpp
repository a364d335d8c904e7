// Packs the generated members into Bloop.bpk and writes the key source the game compiles:
//   bpkpack MANIFEST INPUT_DIR PACKAGE KEY_SOURCE
// MANIFEST names one member per line (its resource path, up to the first tab; '#' starts a
// comment line); each is read from INPUT_DIR/<path>. Both outputs are written to temporary
// files and renamed into place only when everything succeeded, so a failed pack never leaves
// a package beside a key that does not match it.
#include "tools/bpkpack/PackageSigner.h"
#include "tools/bpkpack/PackageWriter.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        names.push_back(line.substr(0, line.find('\t')));
    }
    return names;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing member " + path);
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void writeThenRename(const std::string& path, const void* bytes, size_t size) {
    const std::string temporary = path + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        throw std::runtime_error("cannot write " + temporary);
    }
    const bool written = std::fwrite(bytes, 1, size, out) == size;
    if (std::fclose(out) != 0 || !written) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot rename " + temporary);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bpkpack MANIFEST INPUT_DIR PACKAGE KEY_SOURCE\n");
        return 2;
    }
    try {
        PackageWriter writer;
        for (const std::string& name : readManifest(argv[1])) {
            writer.addMember(name, readFile(std::string(argv[2]) + "/" + name));
        }
        const std::vector<uint8_t> package = writer.build();
        const PackageSigner signer;
        const std::vector<uint8_t> signature = signer.sign(package);
        const std::string source = PackageSigner::makeKeySource(signer.getPublicKey(), signature);
        writeThenRename(argv[3], package.data(), package.size());
        writeThenRename(argv[4], source.data(), source.size());
        std::printf("bpkpack: %zu members, %zu bytes\n", writer.getMemberCount(), package.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bpkpack: %s\n", error.what());
        return 1;
    }
    return 0;
}
