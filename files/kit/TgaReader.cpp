/*
 * Decodes Targa data held in memory. readHeader reads the 18-byte header, skips the ID field and
 * locates the colour map. Before anything is allocated, it also checks that the remaining bytes
 * can make every pixel. PixelStream then yields pixels in file order from raw or run-length data.
 * readRows converts true-colour rows to RGB and gives them to a sink in picture order, while read
 * builds mapped and grey pictures itself and passes true-colour ones through readRows and a
 * KitPlanesSink.
 */
#include "files/kit/TgaReader.h"

#include "files/kit/KitBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The fixed part of every Targa file, ahead of the ID field.
constexpr size_t kHeaderSize = 18;

// Yields the pixels of the image data in file order, expanding run-length packets. Packets may
// run on from one row into the next; a packet beyond the last pixel is an error.
class PixelStream {
public:
    // The cursor is shared, so the stream reads on from wherever readHeader left it; pixels caps
    // what it will ever hand out.
    PixelStream(kit::ByteCursor& in, bool rle, int bytesPerPixel, size_t pixels)
        : in_(in), rle_(rle), bpp_(bytesPerPixel), left_(pixels) {}

    // Copies the next n pixels (n * bytes per pixel bytes) to dst.
    bool take(uint8_t* dst, size_t n) {
        // A request past the remaining pixel count fails without consuming input.
        if (n > left_) return false;
        if (!rle_) {
            const uint8_t* p = in_.take(n * bpp_);
            if (!p) return false;
            std::memcpy(dst, p, n * bpp_);
            left_ -= n;
            return true;
        }
        // packetLeft_, run_ and value_ outlive a call, so a packet cut off at the end of one row
        // carries on at the start of the next call.
        while (n > 0) {
            if (packetLeft_ == 0 && !startPacket()) return false;
            size_t k = std::min(n, packetLeft_);
            if (run_) {
                if (bpp_ == 1) {
                    // One-byte pixels are filled with memset; wider ones repeat the stored value
                    // pixel by pixel.
                    std::memset(dst, value_[0], k);
                } else {
                    for (size_t i = 0; i < k; ++i) std::memcpy(dst + i * bpp_, value_, bpp_);
                }
            } else {
                const uint8_t* p = in_.take(k * bpp_);
                if (!p) return false;
                std::memcpy(dst, p, k * bpp_);
            }
            dst += k * bpp_;
            n -= k;
            packetLeft_ -= k;
            left_ -= k;
        }
        return true;
    }

private:
    bool startPacket() {
        uint8_t header;
        if (!in_.byte(header)) return false;
        // The low 7 bits hold the count minus one, giving 1 to 128 pixels, and the high bit marks
        // a run. For example, 0x83 is 4 copies of the one pixel that follows, while 0x03 is 4
        // literal pixels.
        packetLeft_ = size_t(header & 0x7F) + 1;
        run_ = header & 0x80;
        if (packetLeft_ > left_) return false; // beyond the picture's last pixel
        if (run_) {
            const uint8_t* p = in_.take(bpp_);
            if (!p) return false;
            std::memcpy(value_, p, bpp_);
        }
        return true;
    }

    kit::ByteCursor& in_;
    bool rle_;
    size_t bpp_;
    size_t left_; // pixels not yet handed out
    size_t packetLeft_ = 0;
    bool run_ = false;
    // Sized for the widest pixel, 4 bytes at 32 bits.
    uint8_t value_[4] = {};
};

// Whether the run-length packets in data make at least `pixels` pixels. Walking the packets costs
// little next to decoding them, and it lets a truncated file be refused before its picture is
// allocated.
bool runLengthCovers(const uint8_t* data, size_t size, size_t bytesPerPixel, uint64_t pixels) {
    const uint8_t* p = data;
    const uint8_t* const end = data + size;
    uint64_t made = 0;
    // made can pass pixels when the last packet reaches beyond the picture; this still returns
    // true, and PixelStream refuses that packet while decoding.
    while (made < pixels) {
        if (p == end) return false;
        const uint8_t header = *p++;
        const size_t count = size_t(header & 0x7F) + 1;
        // A run packet stores one pixel; a raw packet stores count of them.
        const size_t bytes = header & 0x80 ? bytesPerPixel : count * bytesPerPixel;
        if (size_t(end - p) < bytes) return false;
        p += bytes;
        made += count;
    }
    return true;
}

// A 5-5-5 pixel (red in the high bits) with each component scaled to 8 bits, rounded.
void expand555(unsigned v, uint8_t& r, uint8_t& g, uint8_t& b) {
    // Each 5-bit component is scaled by 255/31: 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
    // Bit 15 is not read.
    r = uint8_t((((v >> 10) & 31) * 255 + 15) / 31);
    g = uint8_t((((v >> 5) & 31) * 255 + 15) / 31);
    b = uint8_t(((v & 31) * 255 + 15) / 31);
}

// One colour map entry of 15, 16, 24 or 32 bits (blue, green, red order) as red, green, blue.
void mapEntry(const uint8_t* p, int bytes, uint8_t* rgb) {
    // 15- and 16-bit entries take two bytes. For 24- and 32-bit entries the first three bytes are
    // blue, green and red; a fourth byte is not read.
    if (bytes == 2) {
        expand555(kit::le16(p), rgb[0], rgb[1], rgb[2]);
    } else {
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
    }
}

} // namespace

bool TgaReader::identify(std::span<const uint8_t>) {
    return false;
}

namespace {

// kind is 1 for mapped, 2 for true colour or 3 for grey, for both raw and run-length types. bpp is
// bytes per pixel, with bits rounded up. map points at the first stored colour map entry inside
// the data.
struct Header {
    int type = 0, kind = 0, bits = 0, bpp = 0, descriptor = 0;
    int width = 0, height = 0;
    int mapFirst = 0, mapLength = 0, mapBytes = 0;
    bool rle = false;
    const uint8_t* map = nullptr;
    uint64_t pixels = 0;
};

// Reads and checks the header and colour map, and that the data can make every pixel; leaves
// the cursor at the image data.
KitStatus readHeader(kit::ByteCursor& in, Header& hd) {
    const uint8_t* h = in.take(kHeaderSize);
    if (!h) return KitStatus::failure("truncated Targa header");
    // Multi-byte fields are little-endian. Bytes 8 to 11 are not read.
    const int idLength = h[0];
    const int mapType = h[1];
    const int type = h[2];
    const int mapFirst = kit::le16(h + 3);
    const int mapLength = kit::le16(h + 5);
    const int mapBits = h[7];
    const int width = kit::le16(h + 12);
    const int height = kit::le16(h + 14);
    const int bits = h[16];
    const int descriptor = h[17];

    // Types 9 to 11 are the run-length forms of 1 to 3. Types 0, 4 to 8 and 12 upward give a kind
    // outside 1..3 and are refused.
    const bool rle = type >= 9;
    const int kind = rle ? type - 8 : type; // 1 mapped, 2 true colour, 3 grey
    if (kind < 1 || kind > 3 || (rle && type > 11))
        return KitStatus::failure("unsupported Targa image type");
    if (mapType > 1) return KitStatus::failure("bad Targa colour map type");
    const bool depthOk = (kind == 1 && bits == 8) || (kind == 3 && (bits == 8 || bits == 16)) ||
                         (kind == 2 && (bits == 15 || bits == 16 || bits == 24 || bits == 32));
    if (!depthOk) return KitStatus::failure("unsupported Targa pixel depth");
    // A colour map on a true-colour or grey picture is still stepped over, but it is not used.
    if (kind == 1 && mapType != 1) return KitStatus::failure("mapped Targa without a colour map");
    if (KitStatus size = KitImage::checkSize(width, height, "Targa"); !size) return size;

    if (!in.skip(size_t(idLength))) return KitStatus::failure("truncated Targa file");
    const uint8_t* map = nullptr;
    int mapBytes = 0;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return KitStatus::failure("unsupported Targa colour map entry size");
        // 15-bit entries round up to 2 bytes.
        mapBytes = (mapBits + 7) / 8;
        map = in.take(size_t(mapLength) * mapBytes);
        if (!map) return KitStatus::failure("truncated Targa colour map");
    }

    const int bpp = (bits + 7) / 8;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    // An uncompressed picture needs all its bytes; a run-length packet of two bytes or more
    // makes at most 128 pixels.
    const uint64_t available = in.remaining();
    // With 1000 bytes left, at most 64,000 run-length pixels pass this bound, or 333 uncompressed
    // pixels at 24 bits.
    if (rle ? pixels > available * 64 : pixels * bpp > available)
        return KitStatus::failure("Targa data too short for its size");
    // The full packet walk runs only once the cheap bound has passed.
    if (rle && !runLengthCovers(in.here(), in.remaining(), bpp, pixels))
        return KitStatus::failure("truncated Targa run-length data");

    hd.type = type;
    hd.kind = kind;
    hd.bits = bits;
    hd.bpp = bpp;
    hd.descriptor = descriptor;
    hd.width = width;
    hd.height = height;
    hd.mapFirst = mapFirst;
    hd.mapLength = mapLength;
    hd.mapBytes = mapBytes;
    hd.rle = rle;
    hd.map = map;
    hd.pixels = pixels;
    return KitStatus::success();
}

} // namespace

KitStatus TgaReader::readRows(std::span<const uint8_t> data, KitRowSink& sink,
                              bool& trueColour) {
    trueColour = false;
    kit::ByteCursor in(data);
    Header h;
    if (KitStatus status = readHeader(in, h); !status) return status;
    // Mapped and grey pictures succeed with sink untouched and trueColour false.
    if (h.kind != 2) return KitStatus::success();
    trueColour = true;
    if (KitStatus status = sink.begin(h.width, h.height); !status) return status;
    // Bit 5 set means the first stored row is the top one; bit 4 set means each row is stored
    // right to left.
    const bool topDown = h.descriptor & 0x20;
    const bool rightToLeft = h.descriptor & 0x10;
    // readHeader left in at the first pixel byte, after the ID field and colour map.
    PixelStream stream(in, h.rle, h.bpp, size_t(h.pixels));
    std::vector<uint8_t> line, rgb;
    try {
        line.resize(size_t(h.width) * h.bpp);
        rgb.resize(size_t(h.width) * 3);
    } catch (...) {
        return KitStatus::failure("out of memory");
    }
    for (int row = 0; row < h.height; ++row) {
        if (!stream.take(line.data(), size_t(h.width)))
            return KitStatus::failure("truncated or broken Targa data");
        for (int x = 0; x < h.width; ++x) {
            const uint8_t* p = line.data() + size_t(x) * h.bpp;
            uint8_t* q = rgb.data() + 3 * size_t(rightToLeft ? h.width - 1 - x : x);
            if (h.bpp == 2) {
                // Two-byte pixels (15 or 16 bits) are read as 5-5-5; at 32 bits the fourth byte is
                // not read.
                expand555(kit::le16(p), q[0], q[1], q[2]);
            } else {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
        // Bottom-up files store the last picture row first: with height 100, stored row 0 becomes
        // row 99.
        sink.row(topDown ? row : h.height - 1 - row, rgb.data());
    }
    return KitStatus::success();
}

KitStatus TgaReader::read(std::span<const uint8_t> data, KitImage& out) {
    out.free();
    kit::ByteCursor in(data);
    Header h;
    if (KitStatus status = readHeader(in, h); !status) return status;
    if (h.kind == 2) {
        KitPlanesSink planes(out);
        bool trueColour = false;
        // readRows parses data again from its start with its own cursor.
        KitStatus status = readRows(data, planes, trueColour);
        if (!status) out.free();
        return status;
    }
    const int kind = h.kind, bits = h.bits, bpp = h.bpp, descriptor = h.descriptor;
    const int width = h.width, height = h.height, mapFirst = h.mapFirst;
    const int mapLength = h.mapLength, mapBytes = h.mapBytes;
    const bool rle = h.rle;
    const uint8_t* map = h.map;
    const uint64_t pixels = h.pixels;
    // 8-bit grey shares the mapped path, with each byte used as the index.
    const bool mapped8 = kind == 1 || (kind == 3 && bits == 8);
    // Mapped pixels index a table whose stored entries begin at mapFirst; the picture keeps
    // the indices, so entries below mapFirst are black.
    int firstValid = 0, endValid = 256, colours = 256;
    if (kind == 1) {
        firstValid = mapFirst;
        // mapFirst 16 with mapLength 32 gives valid indices 16 to 47 and 48 colours. A map
        // reaching past index 255 is cut at 256.
        endValid = std::min(256, mapFirst + mapLength);
        if (endValid <= firstValid) return KitStatus::failure("empty Targa colour map");
        colours = endValid;
    }
    KitStatus status =
        kind == 2 ? out.allocate(width, height, 24, 0) : out.allocate(width, height, 8, colours);
    if (!status) return status;
    if (kind == 1) {
        // Stored entry 0 lands at index mapFirst.
        for (int i = firstValid; i < endValid; ++i)
            mapEntry(map + size_t(i - firstValid) * mapBytes, mapBytes, out.colourMap + 3 * i);
    } else if (kind == 3) {
        // Grey pictures get an identity ramp, where index i shows level i.
        for (int i = 0; i < 256; ++i) std::memset(out.colourMap + 3 * i, i, 3);
    }

    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    PixelStream stream(in, rle, bpp, size_t(pixels));
    std::vector<uint8_t> line;
    try {
        line.resize(size_t(width) * bpp);
    } catch (...) {
        out.free();
        return KitStatus::failure("out of memory");
    }
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        const size_t at = size_t(y) * width;
        // Unmirrored 8-bit rows decode straight into the picture row and skip the line buffer.
        if (mapped8 && !rightToLeft) {
            if (!stream.take(out.pixels + at, size_t(width))) break;
        } else {
            if (!stream.take(line.data(), size_t(width))) break;
            if (mapped8 || kind == 3) {
                uint8_t* dst = out.pixels + at;
                for (int x = 0; x < width; ++x)
                    dst[rightToLeft ? width - 1 - x : x] = line[size_t(x) * bpp];
            } else {
                for (int x = 0; x < width; ++x) {
                    const uint8_t* p = line.data() + size_t(x) * bpp;
                    const size_t i = at + size_t(rightToLeft ? width - 1 - x : x);
                    if (bpp == 2) {
                        expand555(kit::le16(p), out.pixels[i], out.green[i], out.blue[i]);
                    } else {
                        out.pixels[i] = p[2];
                        out.green[i] = p[1];
                        out.blue[i] = p[0];
                    }
                }
            }
        }
        // The index check runs only when the map leaves some of the 256 indices uncovered; the
        // first out-of-range index fails the whole read.
        if (kind == 1 && (firstValid > 0 || endValid < 256)) {
            const uint8_t* dst = out.pixels + at;
            for (int x = 0; x < width; ++x) {
                if (dst[x] < firstValid || dst[x] >= endValid) {
                    out.free();
                    return KitStatus::failure("Targa colour index beyond the colour map");
                }
            }
        }
        // Success returns from inside the loop after the last row; a break on stream failure falls
        // through to the error below.
        if (row == height - 1) return KitStatus::success();
    }
    out.free();
    return KitStatus::failure("truncated or broken Targa data");
}
