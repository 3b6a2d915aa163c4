/*
 * Obtains and releases the memory of a PixelBlock according to its kind: new[] arrays, anonymous
 * mappings for large sizes, or borrowed pointers, which release() never frees.
 */
#include "base/PixelBlock.h"

#include "base/Error.h"

#include <climits>
#include <cstring>
#include <sys/mman.h>

PixelBlock::PixelBlock(std::unique_ptr<uint8_t[]> memory)
    : data_(memory.release()), kind_(Kind::kArray) {}

PixelBlock PixelBlock::allocate(size_t size, bool cleared) {
    // The threshold is 4 MiB; e.g. 2000 x 2000 = 4,000,000 bytes still uses new[]. Anonymous
    // mappings arrive zero-filled, so cleared matters only on the new[] path.
    constexpr size_t kMapFrom = size_t{4} << 20;
    if (size >= kMapFrom) {
        void* memory =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw OutOfMemoryError(size > INT_MAX ? INT_MAX : static_cast<int>(size));
        madvise(memory, size, MADV_HUGEPAGE); // a hint: without huge pages all works the same
        return PixelBlock(static_cast<uint8_t*>(memory), Kind::kMapped, size);
    }
    auto* memory = new uint8_t[size];
    if (cleared) std::memset(memory, 0, size);
    return PixelBlock(memory, Kind::kArray, 0);
}

PixelBlock PixelBlock::borrow(uint8_t* memory) {
    return PixelBlock(memory, Kind::kBorrowed, 0);
}

void PixelBlock::release() noexcept {
    if (kind_ == Kind::kArray)
        delete[] data_;
    else if (kind_ == Kind::kMapped)
        munmap(data_, mappedBytes_);
    data_ = nullptr;
    mappedBytes_ = 0;
    // Resetting to borrowed keeps a later destructor from freeing the memory a second time.
    kind_ = Kind::kBorrowed;
}
