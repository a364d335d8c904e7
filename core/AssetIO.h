#pragma once

// An abstract, read-only byte source: a file of the user's (FileAssetIO) or
// one member of the asset package (PackageAssetIO). Every file loader and the
// binary read helpers take their input through it. Streams are born with
// count 1 and die with their last holder; one stream is used by one thread at
// a time. Positions are bytes from the start of the stream.

#include "core/RefCounter.h"

#include <cstddef>
#include <cstdint>

class AssetIO : public RefCounter {
public:
    // Origins of seek, as in stdio.
    static constexpr int32_t kSeekSet = 0;
    static constexpr int32_t kSeekCur = 1;
    static constexpr int32_t kSeekEnd = 2;

    ~AssetIO() override;

    // Moves the position by offset from whence; 0 on success.
    virtual int32_t seek(int32_t offset, int32_t whence) = 0;
    // Reads up to count items of size bytes into buffer; the number of whole
    // items read, as fread counts them.
    virtual size_t read(void* buffer, size_t size, size_t count) = 0;
    // Ends the stream; 0 on success. Reads after a close return 0.
    virtual int32_t close() = 0;
    // The position in bytes from the start of the stream.
    virtual int32_t tell() = 0;
};
