#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/AssetIO.h"

// An AssetIO over bytes in memory, for feeding decoders without a file. It counts reads and
// closes and remembers the furthest byte read, so a test can tell that a decoder kept inside its
// data and closed it.
class ByteStream : public AssetIO {
public:
    struct Stats {
        int reads = 0;
        int closes = 0;
        size_t furthest = 0;
    };

    explicit ByteStream(std::vector<uint8_t> bytes);

    int32_t seek(int32_t offset, int32_t whence) override;
    size_t read(void* buffer, size_t size, size_t count) override;
    int32_t close() override;
    int32_t tell() override;

    // Shared, so the counts outlive the stream.
    std::shared_ptr<Stats> stats() const { return m_stats; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_closed = false;
    std::shared_ptr<Stats> m_stats = std::make_shared<Stats>();
};
