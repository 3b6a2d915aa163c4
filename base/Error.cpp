/*
 * Routes every global new and delete form through malloc and free, so that a failed allocation
 * raises OutOfMemoryError with the requested size, and implements the message storage of Error.
 * Error keeps a malloc'd copy of its message; construction, copying and assignment all go through
 * setMessage, which frees the old copy before making the new one. When malloc fails, the message
 * stays null and text() answers "Unknown error". assertionFailed reports a failed condition on
 * stderr and aborts.
 */
#include "base/Error.h"
#include "base/Assert.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Messages are kept with malloc, not new, so an OutOfMemoryError can be built
// while the global allocation is failing.
void Error::setMessage(const char* message) {
    // Freeing and nulling first means a failed malloc leaves no dangling pointer, only a null
    // message.
    std::free(message_);
    message_ = nullptr;
    if (message) {
        size_t n = std::strlen(message) + 1;
        message_ = static_cast<char*>(std::malloc(n));
        if (message_) std::memcpy(message_, message, n);
    }
}

Error::Error(const char* message) { setMessage(message); }

Error::Error(const Error& other) { setMessage(other.message_); }

Error& Error::operator=(const Error& other) {
    // The guard is needed because setMessage frees message_ before copying, so self-assignment
    // would read freed memory.
    if (this != &other) setMessage(other.message_);
    return *this;
}

Error::~Error() { std::free(message_); }

const char* Error::text() const { return message_ ? message_ : "Unknown error"; }

OutOfMemoryError::OutOfMemoryError(int requested) : requested_(requested) {
    // Zero means the size is unknown; otherwise 1000 gives "Out of memory, when allocating 1000
    // bytes", which fits the 64-byte buffer even with ten digits.
    if (requested == 0) {
        setMessage("Out of memory");
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Out of memory, when allocating %d bytes", requested);
        setMessage(buf);
    }
}

void assertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    // abort runs no destructors or exit handlers, so the line is flushed before it.
    std::fflush(stderr);
    std::abort();
}

// The one allocation every object goes through: failure raises OutOfMemoryError
// with the requested size.
static void* allocate(std::size_t size) {
    // A zero-byte request becomes one byte so that each new returns a distinct non-null pointer;
    // otherwise a null from malloc(0) would be reported as out of memory.
    if (size == 0) size = 1;
    void* p = std::malloc(size);
    // requested is an int, so a request of more than INT_MAX bytes is reported as INT_MAX.
    if (!p) throw OutOfMemoryError(size > INT_MAX ? INT_MAX : static_cast<int>(size));
    return p;
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// The other standard forms take the same road, so every pair of new and delete
// meets the same allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow forms answer null on failure instead of throwing.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

static void* allocateAligned(std::size_t size, std::align_val_t align) {
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc needs a size that is a multiple of the alignment, and the alignment is raised
    // to at least pointer size; e.g. 10 bytes at 16 round to 16, and 0 bytes take one alignment
    // unit.
    if (a < sizeof(void*)) a = sizeof(void*);
    std::size_t rounded = (size + a - 1) / a * a;
    void* p = std::aligned_alloc(a, rounded ? rounded : a);
    if (!p) throw OutOfMemoryError(size > INT_MAX ? INT_MAX : static_cast<int>(size));
    return p;
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
// Memory from aligned_alloc is released with free, like all other blocks.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
