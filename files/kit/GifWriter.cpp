#include "files/kit/GifWriter.h"

#include "files/kit/KitBytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

// Codes are packed into words stored in the host's byte order, which must be GIF's.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int kMinCodeSize = 8;
constexpr uint32_t kClear = 1u << kMinCodeSize;
constexpr uint32_t kEnd = kClear + 1;
constexpr uint32_t kFirstFree = kClear + 2;
constexpr uint32_t kMaxCodes = 4096;

// Packs codes least significant bit first into a growing byte buffer.
class BitWriter {
public:
    explicit BitWriter(size_t reserve) : buf_(reserve) {}

    void put(uint32_t code, int size) {
        acc_ |= uint64_t(code) << count_;
        count_ += size;
        if (count_ >= 32) {
            if (pos_ + 4 > buf_.size()) buf_.resize(buf_.size() * 2 + 64);
            const uint32_t word = uint32_t(acc_);
            std::memcpy(buf_.data() + pos_, &word, 4);
            pos_ += 4;
            acc_ >>= 32;
            count_ -= 32;
        }
    }
    // Pads to a whole byte; the bytes are then data()[0, size()).
    void finish() {
        while (count_ > 0) {
            if (pos_ + 1 > buf_.size()) buf_.resize(buf_.size() * 2 + 64);
            buf_[pos_++] = static_cast<uint8_t>(acc_);
            acc_ >>= 8;
            count_ = std::max(0, count_ - 8);
        }
    }
    const uint8_t* data() const { return buf_.data(); }
    size_t size() const { return pos_; }

private:
    std::vector<uint8_t> buf_;
    size_t pos_ = 0; // bytes written so far
    uint64_t acc_ = 0;
    int count_ = 0;
};

// The string table: entries map (prefix code, pixel) to a code, in an open-addressing hash
// table small enough to stay in the first-level cache. Each slot holds key << 12 | code.
class StringTable {
public:
    static constexpr int kBits = 13;
    static constexpr uint32_t kSlots = 1u << kBits;
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;

    StringTable() { clear(); }
    void clear() { std::memset(slots_, 0xFF, sizeof slots_); }

    // Looks key up: true and its code, or false and the empty slot where it would go.
    bool find(uint32_t key, uint32_t& codeOrSlot) const {
        uint32_t i = (key * 0x9E3779B1u) >> (32 - kBits);
        for (;;) {
            const uint32_t v = slots_[i];
            if ((v >> 12) == key && v != kEmpty) {
                codeOrSlot = v & 0xFFF;
                return true;
            }
            if (v == kEmpty) {
                codeOrSlot = i;
                return false;
            }
            i = (i + 1) & (kSlots - 1);
        }
    }
    void put(uint32_t slot, uint32_t key, uint32_t code) { slots_[slot] = key << 12 | code; }

private:
    uint32_t slots_[kSlots];
};

// The state of greedy LZW over one stretch of pixels that begins right after a clear code,
// with GIF's code-size rules: a code grows by a bit when the next free entry reaches the
// current code range, and a full table is cleared. The hot loop keeps it in a local so that
// the compiler can hold it in registers.
struct Lane {
    StringTable* table;
    uint8_t* dst; // the whole 32-bit words written so far end here
    uint64_t acc;
    int count;
    uint32_t cur;
    uint32_t next;
    int size;
};

inline void put(Lane& l, uint32_t code, int size) {
    l.acc |= uint64_t(code) << l.count;
    l.count += size;
    if (l.count >= 32) {
        const uint32_t word = uint32_t(l.acc);
        std::memcpy(l.dst, &word, 4);
        l.dst += 4;
        l.acc >>= 32;
        l.count -= 32;
    }
}

inline void step(Lane& l, uint32_t pixel) {
    const uint32_t key = l.cur << 8 | pixel;
    uint32_t slot;
    if (l.table->find(key, slot)) {
        l.cur = slot;
        return;
    }
    put(l, l.cur, l.size);
    if (l.next < kMaxCodes) {
        if (l.next == (1u << l.size)) ++l.size;
        l.table->put(slot, key, l.next++);
    } else {
        put(l, kClear, l.size);
        l.table->clear();
        l.size = kMinCodeSize + 1;
        l.next = kFirstFree;
    }
    l.cur = pixel;
}

// Compresses the picture as `Parts` stretches of rows, each starting with a clear code so that
// it does not depend on the one before. Their encoders run side by side in one loop: each
// pixel's table look-up waits for the one before it, and interleaving independent stretches
// keeps the processor busy meanwhile. The streams are joined in order afterwards.
template <int Parts> BitWriter compress(const KitImage& image) {
    const int width = image.width;
    const int rowsPer = image.height / Parts;
    // No pixel adds more than one code and a share of a clear code.
    const size_t lastPixels = size_t(image.height - (Parts - 1) * rowsPer) * size_t(width);
    const size_t capacity = lastPixels * 2 + 64;
    std::unique_ptr<StringTable> tables[Parts];
    std::unique_ptr<uint8_t[]> words[Parts];
    Lane lanes[Parts];
    const uint8_t* rows[Parts];
    for (int k = 0; k < Parts; ++k) {
        tables[k] = std::make_unique<StringTable>();
        words[k] = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        rows[k] = image.row(k * rowsPer);
        lanes[k] =
            Lane{tables[k].get(), words[k].get(), 0, 0, rows[k][0], kFirstFree, kMinCodeSize + 1};
    }
    for (int r = 0; r < rowsPer; ++r) {
        for (int x = r == 0 ? 1 : 0; x < width; ++x) {
            for (int k = 0; k < Parts; ++k) step(lanes[k], rows[k][x]);
        }
        for (int k = 0; k < Parts; ++k) rows[k] += image.rowStride();
    }
    // The last stretch takes the rows left over.
    for (int y = Parts * rowsPer; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) step(lanes[Parts - 1], row[x]);
    }

    size_t total = 64;
    for (int k = 0; k < Parts; ++k) total += size_t(lanes[k].dst - words[k].get()) + 16;
    BitWriter out(total);
    int size = kMinCodeSize + 1;
    for (int k = 0; k < Parts; ++k) {
        Lane& l = lanes[k];
        out.put(kClear, size);
        // The last string; the decoder makes an entry for it too, which may widen the code
        // that follows.
        put(l, l.cur, l.size);
        if (l.next < kMaxCodes && l.next == (1u << l.size)) ++l.size;
        size = l.size;
        for (const uint8_t* p = words[k].get(); p < l.dst; p += 4) {
            uint32_t word;
            std::memcpy(&word, p, 4);
            out.put(word, 32);
        }
        if (l.count > 0) out.put(uint32_t(l.acc), l.count);
    }
    out.put(kEnd, size);
    out.finish();
    return out;
}

// Pictures large enough to gain from it are compressed in four interleaved stretches.
constexpr size_t kSplitPixels = 1 << 16;

} // namespace

KitStatus GifWriter::encodeImageData(const KitImage& image, std::vector<uint8_t>& out) {
    KitStatus status = checkMappedImage(image);
    if (!status) return status;
    try {
        const BitWriter lzw = image.pixelCount() >= kSplitPixels && image.height >= 4
                                  ? compress<4>(image)
                                  : compress<1>(image);
        const size_t lzwSize = lzw.size();
        out.reserve(out.size() + 1 + lzwSize + lzwSize / 255 + 2);
        out.push_back(kMinCodeSize);
        for (size_t pos = 0; pos < lzwSize; pos += 255) {
            size_t n = std::min<size_t>(255, lzwSize - pos);
            out.push_back(static_cast<uint8_t>(n));
            out.insert(out.end(), lzw.data() + pos, lzw.data() + pos + n);
        }
        out.push_back(0);
    } catch (...) {
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}

KitStatus GifWriter::encode(const KitImage& image, std::vector<uint8_t>& out) {
    out.clear();
    KitStatus status = checkMappedImage(image);
    if (!status) return status;
    if (image.width > 0xFFFF || image.height > 0xFFFF)
        return KitStatus::failure("picture too large for GIF");

    try {
        out.reserve(13 + 768 + 10 + image.pixelCount() / 2 + 64);
        static const uint8_t signature[] = {'G', 'I', 'F', '8', '7', 'a'};
        out.insert(out.end(), signature, signature + 6);
        kit::putLe16(out, unsigned(image.width));
        kit::putLe16(out, unsigned(image.height));
        out.push_back(0xF7); // global colour table of 256 entries, 8 bits of colour resolution
        out.push_back(0);    // background index
        out.push_back(0);    // aspect ratio
        size_t mapStart = out.size();
        out.resize(mapStart + 768, 0);
        std::memcpy(out.data() + mapStart, image.colourMap, size_t(image.colours) * 3);

        out.push_back(0x2C);
        kit::putLe16(out, 0);
        kit::putLe16(out, 0);
        kit::putLe16(out, unsigned(image.width));
        kit::putLe16(out, unsigned(image.height));
        out.push_back(0x07);
        status = encodeImageData(image, out);
        if (!status) {
            out.clear();
            return status;
        }
        out.push_back(0x3B);
    } catch (...) {
        out.clear();
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}
