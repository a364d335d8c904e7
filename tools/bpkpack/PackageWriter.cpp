/*
 * Collects named byte blocks in two parallel vectors, then measures the whole package before
 * writing it, so every directory offset is known when its entry is emitted.
 */
#include "tools/bpkpack/PackageWriter.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

void appendUInt32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

} // namespace

void PackageWriter::addMember(const std::string& name, std::vector<uint8_t> bytes) {
    m_names.push_back(name);
    m_contents.push_back(std::move(bytes));
}

std::vector<uint8_t> PackageWriter::build() const {
    // Eight bytes cover the magic and count; each entry adds three 4-byte fields plus its name.
    // One 3-byte name with 5 content bytes gives directory 23, total 28.
    uint64_t directorySize = 8;
    uint64_t total = 0;
    for (size_t i = 0; i < m_names.size(); ++i) {
        directorySize += 12 + m_names[i].size();
        total += m_contents[i].size();
    }
    total += directorySize;
    // The 64-bit sum is checked first, so the narrowing casts below lose nothing.
    if (total > uint64_t(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("package larger than 2 GiB");
    }
    std::vector<uint8_t> out;
    out.reserve(size_t(total));
    for (const char c : {'B', 'P', 'K', '0'}) {
        out.push_back(uint8_t(c));
    }
    appendUInt32(out, uint32_t(m_names.size()));
    uint32_t offset = uint32_t(directorySize);
    for (size_t i = 0; i < m_names.size(); ++i) {
        appendUInt32(out, uint32_t(m_names[i].size()));
        for (const char c : m_names[i]) {
            out.push_back(uint8_t(c));
        }
        appendUInt32(out, offset);
        appendUInt32(out, uint32_t(m_contents[i].size()));
        offset += uint32_t(m_contents[i].size());
    }
    // Must follow the directory loop's order, or the offsets would point at other members' bytes.
    for (const std::vector<uint8_t>& content : m_contents) {
        out.insert(out.end(), content.begin(), content.end());
    }
    return out;
}
