#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {

// The size to allocate for a block of `bytes` bytes: large blocks are rounded up so that the C
// library's allocator maps them on a huge-page boundary (the pages beyond `bytes` are never
// touched and cost nothing).
size_t largeSize(size_t bytes);

// Asks the system to back a large block that was allocated but not yet filled with huge pages,
// so that filling it takes a few page faults instead of one for every 4 KB. Blocks under a
// quarter of a megabyte are left alone.
void adviseLarge(void* block, size_t bytes);

// A block of at least `bytes` bytes for delete[], not cleared, or null when there is no memory;
// sized by largeSize and advised by adviseLarge.
uint8_t* newLarge(size_t bytes);

} // namespace kit
