#include "files/kit/KitMemory.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__linux__) && !defined(MADV_COLLAPSE)
#define MADV_COLLAPSE 25 // Linux 6.1 and later; older systems refuse it
#endif

namespace kit {

namespace {

constexpr size_t kWorthIt = size_t(256) << 10;
constexpr size_t kHugePage = size_t(2) << 20;
// What the C library's allocator adds to a mapped block: its header and rounding.
constexpr size_t kAllocatorOverhead = 32;

} // namespace

size_t largeSize(size_t bytes) {
    if (bytes < kWorthIt || bytes >= SIZE_MAX / 2) return bytes;
    return (bytes + kAllocatorOverhead + kHugePage - 1) / kHugePage * kHugePage -
           kAllocatorOverhead;
}

void adviseLarge(void* block, size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (!block || bytes < kWorthIt) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The advice concerns whole pages, the block's first and last included: it changes only
    // how memory is backed, never its contents. Without huge pages the system refuses it.
    const uintptr_t start = uintptr_t(block) & ~(page - 1);
    const uintptr_t end = (uintptr_t(block) + bytes + page - 1) & ~(page - 1);
    (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#ifdef MADV_COLLAPSE
    // The allocator wrote its header before the advice, and that touched page keeps the first
    // huge page's span in small pages: have it made a huge page now.
    const uintptr_t first = uintptr_t(block) & ~(kHugePage - 1);
    (void)madvise(reinterpret_cast<void*>(first), kHugePage, MADV_COLLAPSE);
#endif
#else
    (void)block;
    (void)bytes;
#endif
}

uint8_t* newLarge(size_t bytes) {
    const size_t size = largeSize(bytes);
    uint8_t* block = new (std::nothrow) uint8_t[size];
    adviseLarge(block, size);
    return block;
}

} // namespace kit
