#include "files/kit/GifReader.h"

#include "files/kit/KitBytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

// Codes are read from words loaded in the host's byte order, which must be GIF's.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int kMaxCodes = 4096;
// No LZW code is longer than 12 bits or yields more than 4096 pixels, so one byte of data
// yields at most 4096 * 8 / 12 pixels: a bound for what a picture's data can justify.
constexpr uint64_t kMaxPixelsPerByte = 2731;

// The number of LZW data bytes in the sub-blocks at the cursor, which is left past them. A file
// cut short inside the blocks counts what it has; the decoder then decides whether that was
// enough.
uint64_t countSubBlocks(kit::ByteCursor& in) {
    uint64_t total = 0;
    uint8_t length = 0;
    while (in.byte(length) && length != 0) {
        const size_t n = std::min<size_t>(length, in.remaining());
        total += n;
        in.skip(n);
    }
    return total;
}

// Joins the contents of the data sub-blocks piece by piece into a small buffer, so that the
// decoder reads straight from the file's bytes without a joined copy of the whole stream.
class SubBlockStream {
public:
    explicit SubBlockStream(std::span<const uint8_t> blocks) : in_(blocks) {}

    // Moves the `keep` bytes at `from` to the front of the buffer and fills it up behind them.
    // Returns the number of bytes now in the buffer.
    size_t refill(size_t from, size_t keep) {
        std::memmove(buffer_, buffer_ + from, keep);
        size_t size = keep;
        while (size < kFill) {
            if (blockLeft_ == 0) {
                uint8_t length = 0;
                if (ended_ || !in_.byte(length) || length == 0) {
                    ended_ = true;
                    break;
                }
                blockLeft_ = std::min<size_t>(length, in_.remaining());
                if (blockLeft_ == 0) {
                    ended_ = true;
                    break;
                }
            }
            const size_t n = std::min(blockLeft_, kFill - size);
            std::memcpy(buffer_ + size, in_.take(n), n);
            size += n;
            blockLeft_ -= n;
        }
        return size;
    }
    bool ended() const { return ended_ && blockLeft_ == 0; }
    const uint8_t* data() const { return buffer_; }

private:
    static constexpr size_t kFill = 8192;
    kit::ByteCursor in_;
    size_t blockLeft_ = 0;
    bool ended_ = false;
    uint8_t buffer_[kFill + 256];
};

bool skipSubBlocks(kit::ByteCursor& in) {
    uint8_t length = 0;
    for (;;) {
        if (!in.byte(length)) return false;
        if (length == 0) return true;
        if (!in.skip(length)) return false;
    }
}

// Decodes GIF's variable-length LZW into dst. Every table entry is a string that was already
// written to dst, so it is kept as (start, length) and copied from there. Returns false on a
// bad code or a colour index beyond the colour table; `written` says how many pixels came out.
bool decodeLzw(SubBlockStream& src, int minCodeSize, int colours, uint8_t* dst,
               size_t dstLen, size_t& written, const char*& error) {
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t endCode = clear + 1;
    uint32_t start[kMaxCodes];
    uint16_t length[kMaxCodes];

    const uint8_t* in = src.data();
    size_t inLen = src.refill(0, 0);
    size_t inPos = 0;
    uint64_t bits = 0;
    int bitCount = 0;

    int codeSize = minCodeSize + 1;
    uint32_t codeMask = (1u << codeSize) - 1;
    uint32_t next = clear + 2;
    bool havePrev = false;
    size_t prevStart = 0;
    size_t prevLen = 0;
    size_t q = 0;

    while (q < dstLen) {
        if (bitCount < codeSize) {
            if (inPos + 8 > inLen && !src.ended()) {
                inLen = src.refill(inPos, inLen - inPos);
                inPos = 0;
            }
            if (inPos + 8 <= inLen) {
                uint64_t word;
                std::memcpy(&word, in + inPos, 8);
                bits |= word << bitCount;
                inPos += (63 - bitCount) >> 3;
                bitCount |= 56;
            } else {
                while (bitCount <= 56 && inPos < inLen) {
                    bits |= uint64_t(in[inPos++]) << bitCount;
                    bitCount += 8;
                }
                if (bitCount < codeSize) break; // data ran out
            }
        }
        uint32_t code = uint32_t(bits) & codeMask;
        bits >>= codeSize;
        bitCount -= codeSize;

        if (code == clear) {
            codeSize = minCodeSize + 1;
            codeMask = (1u << codeSize) - 1;
            next = clear + 2;
            havePrev = false;
            continue;
        }
        if (code == endCode) break;

        size_t curLen;
        if (code < clear) {
            if (code >= uint32_t(colours)) {
                error = "GIF colour index beyond the colour table";
                return false;
            }
            dst[q] = static_cast<uint8_t>(code);
            curLen = 1;
        } else if (!havePrev) {
            error = "bad GIF LZW code";
            return false;
        } else if (code < next) {
            curLen = length[code];
            size_t n = std::min(curLen, dstLen - q);
            std::memcpy(dst + q, dst + start[code], n);
        } else if (code == next) {
            // The string being defined: the previous one and its own first pixel.
            curLen = prevLen + 1;
            size_t n = std::min(prevLen, dstLen - q);
            std::memcpy(dst + q, dst + prevStart, n);
            if (q + prevLen < dstLen) dst[q + prevLen] = dst[prevStart];
        } else {
            error = "bad GIF LZW code";
            return false;
        }

        if (havePrev && next < kMaxCodes) {
            start[next] = uint32_t(prevStart);
            length[next] = uint16_t(prevLen + 1);
            ++next;
            if (next == (1u << codeSize) && codeSize < 12) {
                ++codeSize;
                codeMask = (1u << codeSize) - 1;
            }
        }
        havePrev = true;
        prevStart = q;
        prevLen = curLen;
        q += curLen;
    }
    written = std::min(q, dstLen);
    return true;
}

// Puts the rows of an interlaced image (every 8th row from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1) in order.
void deinterlace(const uint8_t* src, uint8_t* dst, int width, int height) {
    static const int firstRow[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    size_t w = size_t(width);
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = firstRow[pass]; y < height; y += step[pass]) {
            std::memcpy(dst + size_t(y) * w, src, w);
            src += w;
        }
    }
}

} // namespace

bool GifReader::identify(std::span<const uint8_t> data) {
    return data.size() >= 4 && std::memcmp(data.data(), "GIF", 3) == 0;
}

KitStatus readGifScreen(kit::ByteCursor& in, GifScreen& screen) {
    screen = GifScreen();
    const uint8_t* signature = in.take(6);
    if (!signature ||
        (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0))
        return KitStatus::failure("not a GIF87a or GIF89a file");
    uint8_t aspect;
    if (!in.le16(screen.width) || !in.le16(screen.height) || !in.byte(screen.packed) ||
        !in.byte(screen.background) || !in.byte(aspect))
        return KitStatus::failure("truncated GIF header");
    if (screen.packed & 0x80) {
        screen.globalColours = 2 << (screen.packed & 7);
        screen.globalMap = in.take(size_t(screen.globalColours) * 3);
        if (!screen.globalMap) return KitStatus::failure("truncated GIF colour table");
    }
    return KitStatus::success();
}

KitStatus GifReader::read(std::span<const uint8_t> data, KitImage& out) {
    out.free();
    kit::ByteCursor in(data);
    GifScreen screen;
    if (KitStatus status = readGifScreen(in, screen); !status) return status;
    const uint8_t* globalMap = screen.globalMap;
    const int globalColours = screen.globalColours;

    // Skip extensions up to the first image descriptor.
    for (;;) {
        uint8_t block;
        if (!in.byte(block)) return KitStatus::failure("GIF file without an image");
        if (block == 0x2C) break;
        if (block == 0x21) {
            uint8_t label;
            if (!in.byte(label) || !skipSubBlocks(in))
                return KitStatus::failure("truncated GIF extension");
            continue;
        }
        if (block == 0x3B) return KitStatus::failure("GIF file without an image");
        return KitStatus::failure("bad GIF block");
    }

    uint16_t left, top, width, height;
    uint8_t imagePacked, minCodeSize;
    if (!in.le16(left) || !in.le16(top) || !in.le16(width) || !in.le16(height) ||
        !in.byte(imagePacked))
        return KitStatus::failure("truncated GIF image descriptor");
    const uint8_t* map = globalMap;
    int colours = globalColours;
    if (imagePacked & 0x80) {
        colours = 2 << (imagePacked & 7);
        map = in.take(size_t(colours) * 3);
        if (!map) return KitStatus::failure("truncated GIF colour table");
    }
    if (!map) return KitStatus::failure("GIF image without a colour table");
    if (width == 0 || height == 0) return KitStatus::failure("empty GIF image");
    if (KitStatus size = KitImage::checkSize(width, height, "GIF"); !size) return size;
    if (!in.byte(minCodeSize)) return KitStatus::failure("truncated GIF image");
    if (minCodeSize < 1 || minCodeSize > 11) return KitStatus::failure("bad GIF LZW code size");

    const std::span<const uint8_t> blocks(in.here(), in.remaining());
    const uint64_t lzwBytes = countSubBlocks(in);
    uint64_t pixels = uint64_t(width) * height;
    if (pixels > lzwBytes * kMaxPixelsPerByte)
        return KitStatus::failure("truncated LZW data");

    KitStatus status = out.allocate(width, height, 8, colours);
    if (!status) return status;
    std::memcpy(out.colourMap, map, size_t(colours) * 3);

    const bool interlaced = imagePacked & 0x40;
    std::vector<uint8_t> scratch;
    if (interlaced) {
        try {
            scratch.resize(size_t(pixels));
        } catch (...) {
            out.free();
            return KitStatus::failure("out of memory");
        }
    }
    uint8_t* target = interlaced ? scratch.data() : out.pixels;
    size_t written = 0;
    const char* error = nullptr;
    SubBlockStream lzw(blocks);
    if (!decodeLzw(lzw, minCodeSize, colours, target, size_t(pixels), written, error)) {
        out.free();
        return KitStatus::failure(error);
    }
    if (written < pixels) {
        out.free();
        return KitStatus::failure("truncated LZW data");
    }
    if (interlaced) deinterlace(scratch.data(), out.pixels, width, height);
    return KitStatus::success();
}
