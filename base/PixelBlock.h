#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// The pixel memory of one draw area, with one owner: a new[] block, memory mapped from the
// system for large areas, or memory borrowed from someone else (a display), which is never
// freed here. Moving hands the memory on; the destructor frees it the way it was obtained.
class PixelBlock {
public:
    PixelBlock() = default;
    // Takes over a new[] block.
    explicit PixelBlock(std::unique_ptr<uint8_t[]> memory);
    // Inline: draw areas are made and dropped on every commit and undo step.
    PixelBlock(PixelBlock&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          mappedBytes_(std::exchange(other.mappedBytes_, 0)),
          kind_(std::exchange(other.kind_, Kind::kBorrowed)) {}
    PixelBlock& operator=(PixelBlock&& other) noexcept {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            mappedBytes_ = std::exchange(other.mappedBytes_, 0);
            kind_ = std::exchange(other.kind_, Kind::kBorrowed);
        }
        return *this;
    }
    ~PixelBlock() {
        if (kind_ != Kind::kBorrowed) release();
    }

    // size bytes, cleared to 0 when asked. Large blocks are mapped from the system in huge
    // pages where it offers them, already cleared: a picture of many megabytes is then not
    // written twice, nor faulted in 4 KB at a time. Raises OutOfMemoryError when the system
    // has no memory left.
    static PixelBlock allocate(size_t size, bool cleared);
    // Memory that stays its owner's; it must outlive the block.
    static PixelBlock borrow(uint8_t* memory);

    uint8_t* data() const { return data_; }
    // Whether the block frees its memory (false when empty or borrowed).
    bool owned() const { return kind_ != Kind::kBorrowed && data_; }

private:
    enum class Kind : uint8_t { kBorrowed, kArray, kMapped };

    PixelBlock(uint8_t* data, Kind kind, size_t mappedBytes)
        : data_(data), mappedBytes_(mappedBytes), kind_(kind) {}
    void release() noexcept;

    uint8_t* data_ = nullptr;
    size_t mappedBytes_ = 0; // the length of a mapped block
    Kind kind_ = Kind::kBorrowed;
};
