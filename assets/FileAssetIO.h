#pragma once

#include "core/AssetIO.h"
#include "core/String.h"

#include <cstdint>
#include <cstdio>

// A stream over a file of the user's disk (an imported background or piece set). It owns the
// stdio file it is given, already opened "rb": close() closes it, and the destructor closes it
// when close() never ran. The operations are the stdio calls and return their results.
class FileAssetIO : public AssetIO {
public:
    // Far above any picture a player would import, and low enough that reading one whole into
    // memory is harmless.
    static constexpr uint64_t kMaxPlayerFileBytes = 64u * 1024u * 1024u;

    // A stream over the player's file at path (count 1), or null unless it is a regular file of
    // at most kMaxPlayerFileBytes: a FIFO, a device or a folder in its place is never waited on.
    // Any thread.
    static FileAssetIO* openPlayerFile(const String& path);

    explicit FileAssetIO(FILE* file);
    ~FileAssetIO() override;
    FileAssetIO(const FileAssetIO&) = delete;
    FileAssetIO& operator=(const FileAssetIO&) = delete;

    int32_t seek(int32_t offset, int32_t whence) override;
    size_t read(void* buffer, size_t size, size_t count) override;
    int32_t close() override;
    int32_t tell() override;

private:
    FILE* m_file;
};
