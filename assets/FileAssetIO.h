#pragma once

#include "core/AssetIO.h"

#include <cstdio>

// A stream over a file of the user's disk (an imported background or piece set). It owns the
// stdio file it is given, already opened "rb": close() closes it, and the destructor closes it
// when close() never ran. The operations are the stdio calls and return their results.
class FileAssetIO : public AssetIO {
public:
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
