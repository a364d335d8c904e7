#include "platform/Allocator.h"

#include <malloc.h>

void setUpAllocator() {
    // Far below a thumbnail's megabyte, far above the small blocks of strings and lists.
    constexpr int kOwnMappingBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}
