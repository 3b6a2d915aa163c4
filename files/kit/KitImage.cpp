/*
 * Handles memory for KitImage records and builds KitStatus system failures. A record owns at most
 * one block through memory_: packed planes, followed for depth 8 by the colour map. allocate,
 * free, the move and takePixels keep the public pointers in step with that block, and free or
 * being moved from leaves magic kFreed. checkSize and sizeAllowed read one process-wide atomic
 * pixel limit on each call.
 */
#include "files/kit/KitImage.h"

#include "files/kit/KitMemory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Relaxed loads and stores: the limit is a lone value, read without ordering against other data.
std::atomic<int64_t> pixelLimitSetting{KitImage::kMaxPixels};

} // namespace

KitStatus KitStatus::systemFailure(const char* what, int error) {
    return failure(std::string(what) + ": " + std::strerror(error));
}

KitImage::KitImage(KitImage&& other) noexcept {
    *this = std::move(other);
}

// Raw pointers are copied, and ownership moves with memory_, whose assignment releases this
// record's old block. other is cleared so it no longer points into the block it gave up; the self
// check keeps that clearing from wiping this record.
KitImage& KitImage::operator=(KitImage&& other) noexcept {
    if (this == &other) return *this;
    width = other.width;
    height = other.height;
    depth = other.depth;
    colours = other.colours;
    pixels = other.pixels;
    green = other.green;
    blue = other.blue;
    colourMap = other.colourMap;
    magic = other.magic;
    stride = other.stride;
    memory_ = std::move(other.memory_);
    other.width = other.height = other.depth = other.colours = other.stride = 0;
    other.pixels = other.green = other.blue = other.colourMap = nullptr;
    other.magic = kFreed;
    return *this;
}

int64_t KitImage::pixelLimit() {
    return pixelLimitSetting.load(std::memory_order_relaxed);
}

// Example: 0 becomes 1, and 5,000,000,000 becomes 2,147,483,647.
void KitImage::setPixelLimit(int64_t pixels) {
    // Draw areas index their pixels with an int.
    pixelLimitSetting.store(std::clamp<int64_t>(pixels, 1, INT32_MAX), std::memory_order_relaxed);
}

// The product is taken only once both sides are at most 2^20, so it stays below 2^40 in int64.
bool KitImage::sizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= pixelLimit();
}

KitStatus KitImage::checkSize(int64_t width, int64_t height, const char* what) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return KitStatus::failure(std::string("bad ") + what + " size");
    if (width * height > pixelLimit())
        return KitStatus::failure("picture larger than the limit " + std::to_string(pixelLimit()) +
                                  " pixels");
    return KitStatus::success();
}

// free runs first, so a rejected layout or a failed allocation leaves an empty freed record.
// Example: 100 by 50 at depth 8 takes 5,000 index bytes plus 768 map bytes; at depth 24 it takes
// 15,000 bytes, with green at 5,000 and blue at 10,000.
KitStatus KitImage::allocate(int w, int h, int d, int n) {
    free();
    KitStatus size = checkSize(w, h);
    if (!size) return size;
    if ((d != 8 && d != 24) || n < 0 || n > 256 || (d == 24 && n != 0))
        return KitStatus::failure("unsupported picture layout");
    size_t plane = size_t(w) * size_t(h);
    size_t planes = d == 8 ? 1 : 3;
    size_t mapBytes = d == 8 ? 768 : 0;
    // The kit's allocations may fail: report that instead of raising.
    uint8_t* block = nullptr;
    try {
        block = kit::newLarge(plane * planes + mapBytes);
    } catch (...) {
        block = nullptr;
    }
    if (!block) return KitStatus::failure("out of memory");
    memory_.reset(block);
    width = w;
    height = h;
    depth = d;
    colours = n;
    stride = 0;
    pixels = block;
    if (d == 24) {
        green = block + plane;
        blue = block + 2 * plane;
    } else {
        colourMap = block + plane;
        // All 768 map bytes are cleared whatever n is, so unused entries read as black.
        std::memset(colourMap, 0, mapBytes);
    }
    magic = kLive;
    return KitStatus::success();
}

void KitImage::free() {
    memory_.reset();
    width = height = depth = colours = stride = 0;
    pixels = green = blue = colourMap = nullptr;
    magic = kFreed;
}

std::unique_ptr<uint8_t[]> KitImage::takePixels() {
    // The block is handed over only when pixels starts it and rows are packed; free then finds
    // memory_ empty and only clears the fields.
    if (!memory_ || pixels != memory_.get() || rowStride() != width) return nullptr;
    std::unique_ptr<uint8_t[]> taken = std::move(memory_);
    free();
    return taken;
}

KitStatus KitPlanesSink::begin(int width, int height) {
    return out_.allocate(width, height, 24, 0);
}

void KitPlanesSink::row(int y, const uint8_t* rgb) {
    // Planes are packed rows of width bytes, so row y starts y times width bytes in; the
    // interleaved triples are split over the three planes.
    const size_t at = size_t(y) * size_t(out_.width);
    uint8_t* r = out_.pixels + at;
    uint8_t* g = out_.green + at;
    uint8_t* b = out_.blue + at;
    for (int x = 0; x < out_.width; ++x, rgb += 3) {
        r[x] = rgb[0];
        g[x] = rgb[1];
        b[x] = rgb[2];
    }
}

KitStatus checkMappedImage(const KitImage& image) {
    if (!KitImage::sizeAllowed(image.width, image.height) || !image.pixels)
        return KitStatus::failure("no picture");
    if (image.depth != 8) return KitStatus::failure("only 8-bit pictures can be written");
    if (image.colours < 1 || image.colours > 256 || !image.colourMap)
        return KitStatus::failure("bad colour map");
    // stride 0 means packed rows; any other stride is accepted only when it is at least width.
    if (image.stride != 0 && image.stride < image.width) return KitStatus::failure("bad stride");
    return KitStatus::success();
}
