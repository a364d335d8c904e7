#pragma once

// An AssetIO over bytes held in memory, for tests of anything that reads
// streams (the binary helpers, the file loaders, the Ogg callbacks). It
// behaves like a FileAssetIO over a file of the same bytes: seek as fseek
// (no moving before the start; past the end is allowed and reads nothing),
// read as fread (a partial last item is consumed but not counted), tell as
// ftell. setSeekable(false) makes seek and tell fail, as on a pipe.

#include "core/AssetIO.h"

#include <cstdint>
#include <string>
#include <vector>

class MemoryAssetIO : public AssetIO {
public:
    explicit MemoryAssetIO(std::vector<uint8_t> bytes);
    explicit MemoryAssetIO(const std::string& bytes);

    int32_t seek(int32_t offset, int32_t whence) override;
    size_t read(void* buffer, size_t size, size_t count) override;
    int32_t close() override;
    int32_t tell() override;

    void setSeekable(bool seekable) { m_seekable = seekable; }
    bool isClosed() const { return m_closed; }
    // How many read calls were made, and the largest byte count asked for.
    int readCalls() const { return m_readCalls; }
    size_t largestRequest() const { return m_largestRequest; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position;
    bool m_seekable;
    bool m_closed;
    int m_readCalls;
    size_t m_largestRequest;
};
