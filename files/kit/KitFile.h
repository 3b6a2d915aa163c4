#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace kit {

// The bytes of a file read into memory. The memory is not cleared before it is filled, and a
// regular file is read in one block of its size.
class FileBytes {
public:
    std::span<const uint8_t> span() const { return {data_.get(), size_}; }
    size_t size() const { return size_; }
    void clear() {
        data_.reset();
        size_ = capacity_ = 0;
    }
    // Makes room for at least `more` bytes past the end; false when there is no memory.
    bool reserveMore(size_t more);
    uint8_t* end() { return data_.get() + size_; }
    void grow(size_t n) { size_ += n; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Reads everything from the stream's position to its end.
KitStatus readStream(std::FILE* file, FileBytes& bytes);
// Reads a whole file.
KitStatus readPath(const char* path, FileBytes& bytes);
// Writes bytes as the file at path so that a failure never destroys what was there: the data
// go to a temporary file in the same directory, which replaces the target only after it was
// completely written and closed. A replaced file keeps its permissions; a symbolic link keeps
// pointing where it did, at the new contents.
KitStatus writePathReplacing(const char* path, std::span<const uint8_t> bytes);

} // namespace kit
