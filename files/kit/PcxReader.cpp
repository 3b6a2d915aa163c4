/*
 * Decodes PCX files into kit pictures. readHeader checks the header, layout and size, and makes
 * sure the data can yield every row before anything is allocated. Mapped layouts go through read,
 * which decodes all rows into a staging buffer or straight into pixels, picks a colour map, and
 * expands each line into one index per pixel. True-colour layouts go through readRows, which
 * decodes one line at a time with RunReader and passes interleaved triples to a sink; read uses
 * KitPlanesSink for this, and the mapped reading uses its counting and mapping sinks.
 */
#include "files/kit/PcxReader.h"

#include "files/kit/KitBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The fixed header before the image data; it holds the window and layout, and from offset 16 a
// 16-entry colour map.
constexpr size_t kHeaderSize = 128;
// Two bytes of run-length data make at most 63 bytes.
constexpr uint64_t kMaxBytesPerByte = 32;

// The 16 colours of a version 3 file, which carries no map of its own.
const uint8_t kEgaColours[48] = {0,   0,  0,  0,   0,  170, 0,   170, 0,  0,   170, 170,
                                 170, 0,  0,  170, 0,  170, 170, 85,  0,  170, 170, 170,
                                 85,  85, 85, 85,  85, 255, 85,  255, 85, 85,  255, 255,
                                 255, 85, 85, 255, 85, 255, 255, 255, 85, 255, 255, 255};

// Decodes the image data, row after row of `lineBytes` bytes, into dst. Runs may carry on into
// the next row, as some writers make them; a run beyond the last row is an error.
bool unpack(kit::ByteCursor& in, bool compressed, uint8_t* dst, size_t total) {
    // Stored data must hold every byte; take returning null means too few bytes remain.
    if (!compressed) {
        const uint8_t* p = in.take(total);
        if (!p) return false;
        std::memcpy(dst, p, total);
        return true;
    }
    // Decodes from a raw pointer and advances the cursor afterwards by what was consumed, so
    // in.position() marks the end of the image data for readMap256.
    const uint8_t* src = in.here();
    const uint8_t* const srcEnd = src + in.remaining();
    size_t q = 0;
    while (q < total) {
        if (src == srcEnd) return false;
        uint8_t b = *src++;
        // A byte below 0xC0 is one literal. A byte at or above it is a run: its low six bits count
        // copies (0 to 63) of the next byte. Example: C5 07 writes 7 five times, and C0 followed
        // by any byte writes nothing.
        if (b < 0xC0) {
            dst[q++] = b;
            continue;
        }
        size_t count = b & 0x3F;
        if (src == srcEnd) return false;
        // Checked before the memset, so no run writes past dst's total bytes.
        if (count > total - q) return false;
        std::memset(dst + q, *src++, count);
        q += count;
    }
    in.skip(size_t(src - in.here()));
    return true;
}

// Whether the run-length data make at least `total` bytes; checked before the picture is
// allocated, so that a truncated run-length bomb costs no memory.
bool runLengthCovers(const uint8_t* src, size_t size, uint64_t total) {
    const uint8_t* const end = src + size;
    uint64_t made = 0;
    // Follows the same grammar as unpack without writing; made is 64-bit, so adding at most 63 per
    // run cannot overflow.
    while (made < total) {
        if (src == end) return false;
        const uint8_t b = *src++;
        if (b < 0xC0) {
            ++made;
            continue;
        }
        if (src == end) return false;
        ++src;
        made += b & 0x3F;
    }
    return true;
}

// The 256-colour map of an 8-bit file follows the byte 12 at the very end of the file, behind
// the image data. Version 5 files must have it; older ones without it are taken as grey.
bool readMap256(std::span<const uint8_t> data, size_t dataEnd, int version, uint8_t* map) {
    // The file needs the header, a marker byte 12 and 768 map bytes, and the marker may not come
    // before dataEnd, so no image data is read as the map. Example: in a 2,000-byte file the
    // marker is at 1,231, the map fills 1,232 to 1,999, and the image data must end by 1,231.
    if (data.size() >= kHeaderSize + 769 && data.size() - 769 >= dataEnd &&
        data[data.size() - 769] == 12) {
        std::memcpy(map, data.data() + data.size() - 768, 768);
        return true;
    }
    if (version >= 5) return false;
    // Grey ramp: entry i has red, green and blue all equal to i.
    for (int i = 0; i < 256; ++i) map[3 * i] = map[3 * i + 1] = map[3 * i + 2] = uint8_t(i);
    return true;
}

} // namespace

bool PcxReader::identify(std::span<const uint8_t> data) {
    // Only the first byte is tested, the same test readHeader repeats.
    return !data.empty() && data[0] == 10;
}

namespace {

struct Header {
    int version = 0, encoding = 0, bits = 0, planes = 0, width = 0, height = 0;
    size_t bytesPerLine = 0;
    bool planar1 = false, packed = false, trueColour = false;
    // total is bytesPerLine times planes times height.
    uint64_t total = 0; // decoded bytes
};

// Decodes run-length data a piece at a time; runs may carry on from one piece to the next.
class RunReader {
public:
    RunReader(const uint8_t* src, const uint8_t* end, bool compressed)
        : src_(src), end_(end), compressed_(compressed) {}
    // Yields exactly n decoded bytes. A run longer than n keeps runLeft_ and runValue_ for the
    // next call, so a run may span lines. Fails when the data end first.
    bool take(uint8_t* dst, size_t n) {
        if (!compressed_) {
            if (size_t(end_ - src_) < n) return false;
            std::memcpy(dst, src_, n);
            src_ += n;
            return true;
        }
        while (n > 0) {
            if (runLeft_ > 0) {
                const size_t k = std::min(n, runLeft_);
                std::memset(dst, runValue_, k);
                dst += k;
                n -= k;
                runLeft_ -= k;
                continue;
            }
            if (src_ == end_) return false;
            const uint8_t b = *src_++;
            if (b < 0xC0) {
                *dst++ = b;
                --n;
                continue;
            }
            if (src_ == end_) return false;
            runLeft_ = b & 0x3F;
            runValue_ = *src_++;
        }
        return true;
    }
    // Whether the last run went on beyond what was taken.
    bool overran() const { return runLeft_ > 0; }

private:
    const uint8_t* src_;
    const uint8_t* end_;
    bool compressed_;
    size_t runLeft_ = 0;
    uint8_t runValue_ = 0;
};

// Reads and checks the header, and that the data can make every row.
KitStatus readHeader(std::span<const uint8_t> data, Header& hd) {
    if (data.size() < kHeaderSize || data[0] != 10) return KitStatus::failure("not a PCX file");
    const uint8_t* h = data.data();
    const int version = h[1];
    const int encoding = h[2];
    const int bits = h[3];
    // Little-endian 16-bit window corners, both inclusive: xMin 0 and xMax 639 give width 640.
    const int xMin = kit::le16(h + 4), yMin = kit::le16(h + 6);
    const int xMax = kit::le16(h + 8), yMax = kit::le16(h + 10);
    const int planes = h[65];
    const size_t bytesPerLine = kit::le16(h + 66);
    if (encoding > 1) return KitStatus::failure("unknown PCX encoding");
    if (xMax < xMin || yMax < yMin) return KitStatus::failure("bad PCX window");
    const int width = xMax - xMin + 1;
    const int height = yMax - yMin + 1;

    // Three layouts are accepted: 1 bit in 1 to 4 planes; 2, 4 or 8 bits packed in one plane; and
    // 8 bits in 3 or 4 planes as true colour.
    const bool planar1 = bits == 1 && planes >= 1 && planes <= 4;
    const bool packed = (bits == 2 || bits == 4 || bits == 8) && planes == 1;
    const bool trueColour = bits == 8 && (planes == 3 || planes == 4);
    if (!planar1 && !packed && !trueColour) return KitStatus::failure("unsupported PCX layout");
    // A line must hold width pixels of bits bits: width 13 at 4 bits needs (52 + 7) / 8 = 7 bytes.
    if (bytesPerLine < (size_t(width) * bits + 7) / 8)
        return KitStatus::failure("PCX line too short for its width");

    // The size is checked before total is computed or anything is allocated.
    if (KitStatus size = KitImage::checkSize(width, height, "PCX"); !size) return size;

    const size_t lineBytes = bytesPerLine * size_t(planes);
    // At most 65,535 bytes per line times 4 planes times 2^20 rows, which fits in 64 bits.
    const uint64_t total = uint64_t(lineBytes) * uint64_t(height);
    const uint64_t available = data.size() - kHeaderSize;
    // A cheap bound comes first: stored data give one byte per byte, run-length data at most 32.
    // Example: 1,000 bytes after the header cannot make more than 32,000. runLengthCovers then
    // does the exact scan.
    if (total > available * (encoding ? kMaxBytesPerByte : 1))
        return KitStatus::failure("PCX data too short for its size");
    if (encoding == 1 && !runLengthCovers(data.data() + kHeaderSize, available, total))
        return KitStatus::failure("truncated PCX run-length data");

    hd.version = version;
    hd.encoding = encoding;
    hd.bits = bits;
    hd.planes = planes;
    hd.width = width;
    hd.height = height;
    hd.bytesPerLine = bytesPerLine;
    hd.planar1 = planar1;
    hd.packed = packed;
    hd.trueColour = trueColour;
    hd.total = total;
    return KitStatus::success();
}

} // namespace

KitStatus PcxReader::readRows(std::span<const uint8_t> data, KitRowSink& sink,
                              bool& trueColour) {
    // trueColour is cleared first, so a failed header or a mapped layout reports nothing streamed;
    // for a mapped layout the sink is never called.
    trueColour = false;
    Header h;
    if (KitStatus status = readHeader(data, h); !status) return status;
    if (!h.trueColour) return KitStatus::success();
    trueColour = true;
    // The sink learns the size before the line buffers are allocated and before any row.
    if (KitStatus status = sink.begin(h.width, h.height); !status) return status;
    const size_t lineBytes = h.bytesPerLine * size_t(h.planes);
    std::vector<uint8_t> line, rgb;
    try {
        line.resize(lineBytes);
        rgb.resize(size_t(h.width) * 3);
    } catch (...) {
        return KitStatus::failure("out of memory");
    }
    // Lines are decoded one at a time, and a run may carry on into the next line.
    RunReader runs(data.data() + kHeaderSize, data.data() + data.size(), h.encoding == 1);
    for (int y = 0; y < h.height; ++y) {
        if (!runs.take(line.data(), lineBytes))
            return KitStatus::failure("broken PCX run-length data");
        // A line holds its planes side by side, bytesPerLine apart; only the first three are used,
        // so a fourth plane is skipped. Example: with width 2 and bytesPerLine 2, R0 R1 G0 G1 B0
        // B1 become R0 G0 B0 R1 G1 B1.
        for (int p = 0; p < 3; ++p) {
            const uint8_t* plane = line.data() + size_t(p) * h.bytesPerLine;
            for (int x = 0; x < h.width; ++x) rgb[3 * size_t(x) + p] = plane[x];
        }
        sink.row(y, rgb.data());
    }
    // A run still pending after the last row means the data describe more than the picture.
    if (runs.overran()) return KitStatus::failure("broken PCX run-length data");
    return KitStatus::success();
}

KitStatus PcxReader::read(std::span<const uint8_t> data, KitImage& out) {
    out.free();
    Header h;
    if (KitStatus status = readHeader(data, h); !status) return status;
    // KitPlanesSink allocates out at depth 24 inside readRows, so out is freed again on failure.
    if (h.trueColour) {
        KitPlanesSink planes(out);
        bool trueColour = false;
        KitStatus status = readRows(data, planes, trueColour);
        if (!status) out.free();
        return status;
    }
    const int version = h.version, encoding = h.encoding, bits = h.bits, planes = h.planes;
    const int width = h.width, height = h.height;
    const size_t bytesPerLine = h.bytesPerLine;
    const bool planar1 = h.planar1, packed = h.packed, trueColour = false;
    const uint64_t total = h.total;
    // The header map at offset 16 ends at byte 63; the colours times 3 bytes copied from it are at
    // most 48, because depth is at most 4 on that path.
    const uint8_t* headerMap = data.data() + 16;
    const size_t lineBytes = bytesPerLine * size_t(planes);
    kit::ByteCursor in(data);
    in.skip(kHeaderSize);
    const int depth = bits * planes;
    KitStatus status =
        out.allocate(width, height, trueColour ? 24 : 8, trueColour ? 0 : 1 << depth);
    if (!status) return status;

    // Rows of 8-bit pixels without padding decode straight into the picture.
    if (packed && bits == 8 && bytesPerLine == size_t(width)) {
        if (!unpack(in, encoding == 1, out.pixels, size_t(total))) {
            out.free();
            return KitStatus::failure("broken PCX run-length data");
        }
        if (!readMap256(data, in.position(), version, out.colourMap)) {
            out.free();
            return KitStatus::failure("PCX palette missing");
        }
        return KitStatus::success();
    }

    // Other layouts decode everything into raw first, padding and planes included, and then expand
    // each line into pixels.
    std::vector<uint8_t> raw;
    try {
        raw.resize(size_t(total));
    } catch (...) {
        out.free();
        return KitStatus::failure("out of memory");
    }
    if (!unpack(in, encoding == 1, raw.data(), raw.size())) {
        out.free();
        return KitStatus::failure("broken PCX run-length data");
    }

    if (trueColour) {
        uint8_t* plane[3] = {out.pixels, out.green, out.blue};
        for (int y = 0; y < height; ++y) {
            const uint8_t* line = raw.data() + size_t(y) * lineBytes;
            for (int p = 0; p < 3; ++p)
                std::memcpy(plane[p] + size_t(y) * width, line + p * bytesPerLine, size_t(width));
        }
        return KitStatus::success();
    }

    const int colours = out.colours;
    uint8_t* map = out.colourMap;
    if (depth == 8) {
        if (!readMap256(data, in.position(), version, map)) {
            out.free();
            return KitStatus::failure("PCX palette missing");
        }
    } else if (depth == 1 && std::memcmp(headerMap, headerMap + 3, 3) == 0) {
        // A two-colour file whose map does not tell its colours apart is black and white.
        std::memset(map, 0, 3);
        std::memset(map + 3, 255, 3);
    } else {
        // Version 3 files ignore the header map and take the fixed 16-colour table.
        std::memcpy(map, version == 3 ? kEgaColours : headerMap, size_t(colours) * 3);
    }

    for (int y = 0; y < height; ++y) {
        const uint8_t* line = raw.data() + size_t(y) * lineBytes;
        uint8_t* dst = out.pixels + size_t(y) * width;
        // 8-bit lines copy their first width bytes and drop the padding.
        if (bits == 8) {
            std::memcpy(dst, line, size_t(width));
        } else if (planar1) {
            // Bit x of plane p, most significant bit first, becomes bit p of the index: x = 10
            // reads byte 1 of each plane at shift 5.
            for (int x = 0; x < width; ++x) {
                int value = 0;
                const int shift = 7 - (x & 7);
                for (int p = 0; p < planes; ++p)
                    value |= ((line[p * bytesPerLine + (x >> 3)] >> shift) & 1) << p;
                dst[x] = uint8_t(value);
            }
        } else {
            // Pixels are packed from the high bits down: at 2 bits a byte holds 4 pixels, and x =
            // 5 reads byte 1 at shift (4 - 1 - 1) * 2 = 4 with mask 3.
            const int perByte = 8 / bits;
            const int mask = (1 << bits) - 1;
            for (int x = 0; x < width; ++x) {
                const int shift = (perByte - 1 - x % perByte) * bits;
                dst[x] = uint8_t((line[x / perByte] >> shift) & mask);
            }
        }
    }
    return KitStatus::success();
}
