#include "platform/Allocator.h"

#include <malloc.h>

void setUpAllocator() {
    // Far below a thumbnail's megabyte, far above the small blocks of strings and lists.
    constexpr int kOwnMappingBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    // A software renderer bins every frame in blocks it frees once the frame is drawn. With the
    // threshold above fixed, glibc's trim threshold stays at 128 KB: each small frame gave those
    // blocks back to the system and took them again the next, a page fault for every page and a
    // TLB shootdown in every rasteriser thread; aiming cost about a tenth more for it.
    constexpr int kKeptTopBytes = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
}
