#pragma once

#include "core/AssetIO.h"

#include <cstdint>
#include <cstdio>

class Semaphore;

// A read-only window onto one member of the asset package. Positions are kept absolute in the
// package file and clamped into the member; tell() counts from the member's first byte. Reads
// take the package's lock around their own seek and read of the shared file, so streams on
// different threads never see each other's bytes. The file and lock belong to the PackageFile,
// which must outlive the stream. One stream is used by one thread at a time.
class PackageAssetIO : public AssetIO {
public:
    PackageAssetIO(FILE* file, Semaphore* lock, int32_t offset, int32_t size);
    ~PackageAssetIO() override;

    // Clamps into the member and returns 0, also when it had to clamp.
    int32_t seek(int32_t offset, int32_t whence) override;
    // Reads only whole items that lie inside the member; returns how many.
    size_t read(void* buffer, size_t size, size_t count) override;
    // Marks the stream closed; the shared file stays open.
    int32_t close() override;
    int32_t tell() override;

private:
    FILE* m_file;
    Semaphore* m_lock;
    int32_t m_start;
    int32_t m_end;
    int32_t m_position;
    bool m_closed = false;
};
