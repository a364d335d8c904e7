#pragma once
// Helpers shared by the tests of the per-user files: whole-file reads and
// writes, hex literals, a save run in a child process under a file-size limit
// and deterministic damage; each fixture's folder is a ScratchFolder.

#include "core/String.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/Temporaries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace records_test {

using test_files::hasTemporaries;

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// "42 50 52 30" -> bytes; blanks are ignored.
inline std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (c != ' ' && c != '\n') {
            digits += c;
        }
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline std::vector<uint8_t> prefix(const std::vector<uint8_t>& bytes, size_t length) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Runs save in a forked child whose files may not grow beyond limit bytes.
// The child prints nothing (its stdout may be a file under the same limit)
// and reports through its exit status. Returns save's result.
inline bool saveUnderFileLimit(const std::function<bool()>& save, rlim_t limit) {
    const ChildResult result = runUnderFileLimit(limit, [&save] { return save() ? 1 : 0; });
    return result.exited && result.status == 1;
}

// Expects a failed save with an old file in place: the result is false, the
// old bytes stay, and no temporary is left behind.
inline void expectFailedSaveKeepsOld(const std::string& path, const std::vector<uint8_t>& old,
                                     size_t newSize, const std::function<bool()>& save) {
    writeBytes(path, old);
    ASSERT_GT(newSize, 0u);
    EXPECT_FALSE(saveUnderFileLimit(save, static_cast<rlim_t>(newSize - 1)));
    EXPECT_EQ(readBytes(path), old);
    EXPECT_FALSE(hasTemporaries(path));
}

// Deterministic damage for round-trip sweeps: a few random byte changes,
// deletions, insertions, cuts and hostile 32-bit words.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}

    std::vector<uint8_t> mutate(std::vector<uint8_t> bytes) {
        const uint32_t count = 1 + next() % 6;
        for (uint32_t m = 0; m < count; ++m) {
            if (bytes.empty()) {
                bytes.push_back(static_cast<uint8_t>(next()));
                continue;
            }
            const size_t at = next() % bytes.size();
            switch (next() % 5) {
            case 0:
                bytes[at] = static_cast<uint8_t>(next());
                break;
            case 1:
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 2:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             static_cast<uint8_t>(next()));
                break;
            case 3:
                bytes.resize(at);
                break;
            default: {
                static const uint32_t words[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 1u, 0u};
                const uint32_t word = words[next() % 5];
                for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
                    bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
                }
            }
            }
        }
        return bytes;
    }

private:
    uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    uint32_t m_state;
};

} // namespace records_test
