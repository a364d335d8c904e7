#pragma once

// Small signed packages for the package and loader tests, made with the packer library. One
// key pair per test process: making a DSA key takes a fraction of a second.

#include "tools/bpkpack/PackageSigner.h"
#include "tools/bpkpack/PackageWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PackageFile;

struct TestPackage {
    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t> m_signature; // over m_bytes as they were built
};

const PackageSigner& testSigner();

// Lays out and signs the members (name, contents) in order.
TestPackage makeTestPackage(const std::vector<std::pair<std::string, std::string>>& members);
// Signs bytes as they are (for hand-made or patched layouts).
TestPackage signTestBytes(const std::vector<uint8_t>& bytes);

// Writes bytes to a fresh file of this process under the test output folder; returns its path.
std::string writeTestFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Opens the file against the test key and the given signature (dies as the game would).
PackageFile* openTestPackage(const std::string& path, const std::vector<uint8_t>& signature);
