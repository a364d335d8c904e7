#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lays out an asset package in memory: "BPK0", the member count, one directory entry per
// member {u32 name length, name, int32 offset, int32 size} and then the members' bytes back to
// back in the order they were added. All integers little-endian, offsets absolute. The result
// is what PackageFile reads; signing is PackageSigner's.
class PackageWriter {
public:
    // name is the member's resource path, '/'-separated, as the game asks for it.
    void addMember(const std::string& name, std::vector<uint8_t> bytes);
    size_t getMemberCount() const { return m_names.size(); }

    // Throws std::length_error when the package would not fit the format's int32 offsets.
    std::vector<uint8_t> build() const;

private:
    std::vector<std::string> m_names;
    std::vector<std::vector<uint8_t>> m_contents;
};
