/*
 * Decodes binary netpbm data held in memory. readHeader parses the magic, width, height and
 * maxval, checks that every row is present and points at the first row. readRows hands P6 rows to
 * a sink, scaling samples whenever maxval is not 255. read fills a KitImage: it passes P6 through
 * readRows and a KitPlanesSink, and decodes P4 and P5 itself. Each entry point parses the header
 * on its own.
 */
#include "files/kit/PnmReader.h"

#include "files/kit/KitBytes.h"

#include <cstring>
#include <vector>

namespace {

bool isSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads one decimal header number after white space and comments.
bool readNumber(kit::ByteCursor& in, uint32_t& value) {
    uint8_t c;
    for (;;) {
        if (!in.byte(c)) return false;
        if (c == '#') {
            while (c != '\n' && c != '\r') {
                if (!in.byte(c)) return false;
            }
        } else if (!isSpace(c)) {
            break;
        }
    }
    if (c < '0' || c > '9') return false;
    uint64_t v = 0;
    for (;;) {
        v = v * 10 + (c - '0');
        // Values past 2^31 - 1 fail, so later casts to int stay non-negative.
        if (v > 0x7FFFFFFF) return false;
        // Peeks before consuming, so the byte after the last digit stays unread; readHeader relies
        // on this to take exactly one separator before the raster.
        if (in.atEnd() || *in.here() < '0' || *in.here() > '9') break;
        in.byte(c);
    }
    value = uint32_t(v);
    return true;
}

// A sample of maxval scaled to 0..255, rounded.
inline uint8_t scale(uint32_t sample, uint32_t maxval) {
    // Example: maxval 15 and sample 7 give (1785 + 7) / 15 = 119. With maxval at most 65535 the
    // numerator stays below 2^24.
    return uint8_t((sample * 255 + maxval / 2) / maxval);
}

} // namespace

bool PnmReader::identify(std::span<const uint8_t> data) {
    return data.size() >= 2 && data[0] == 'P' && data[1] >= '0' && data[1] <= '9';
}

namespace {

// maxval stays 1 for P4, which stores none. rowBytes is the length of one raster row; rows follow
// each other with no padding.
struct Header {
    char kind = 0;
    uint32_t width = 0, height = 0, maxval = 1;
    size_t sampleBytes = 1, rowBytes = 0;
    const uint8_t* pixels = nullptr; // the first row
};

// Reads and checks the header, and that the data hold every row.
KitStatus readHeader(std::span<const uint8_t> data, Header& h) {
    if (!PnmReader::identify(data)) return KitStatus::failure("not a PBM/PGM/PPM file");
    h.kind = char(data[1]);
    if (h.kind >= '1' && h.kind <= '3')
        return KitStatus::failure("The PBM/PGM/PPM ascii file format type is not supported.");
    if (h.kind < '4' || h.kind > '6') return KitStatus::failure("not a PBM/PGM/PPM file");

    kit::ByteCursor in(data);
    in.skip(2);
    if (!readNumber(in, h.width) || !readNumber(in, h.height) ||
        (h.kind != '4' && !readNumber(in, h.maxval)))
        return KitStatus::failure("bad PBM/PGM/PPM header");
    uint8_t separator;
    // The raster starts right after this single byte, so any further white space is read as pixel
    // data.
    if (!in.byte(separator) || !isSpace(separator))
        return KitStatus::failure("bad PBM/PGM/PPM header");
    if (h.maxval < 1 || h.maxval > 65535) return KitStatus::failure("bad PBM/PGM/PPM maxval");
    if (KitStatus size = KitImage::checkSize(h.width, h.height, "PBM/PGM/PPM"); !size)
        return size;

    h.sampleBytes = h.maxval > 255 ? 2 : 1;
    const size_t samplesPerPixel = h.kind == '6' ? 3 : 1;
    // P4 packs 8 pixels per byte and pads each row to a whole byte, so width 10 gives 2 bytes. P6
    // at maxval 1000 and width 10 gives 10 * 3 * 2 = 60 bytes.
    h.rowBytes = h.kind == '4' ? (h.width + 7) / 8 : h.width * samplesPerPixel * h.sampleBytes;
    // The 64-bit product cannot wrap; bytes after the last row are ignored.
    if (uint64_t(h.rowBytes) * h.height > in.remaining())
        return KitStatus::failure("PBM/PGM/PPM data too short for its size");
    h.pixels = in.here();
    return KitStatus::success();
}

} // namespace

KitStatus PnmReader::readRows(std::span<const uint8_t> data, KitRowSink& sink,
                              bool& trueColour) {
    Header h;
    trueColour = false;
    if (KitStatus status = readHeader(data, h); !status) return status;
    // P4 and P5 succeed with sink untouched and trueColour false, leaving the caller to use
    // read().
    if (h.kind != '6') return KitStatus::success();
    trueColour = true;
    if (KitStatus status = sink.begin(int(h.width), int(h.height)); !status) return status;
    std::vector<uint8_t> line;
    if (h.maxval != 255) {
        try {
            line.resize(size_t(h.width) * 3);
        } catch (...) {
            return KitStatus::failure("out of memory");
        }
    }
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* src = h.pixels + size_t(y) * h.rowBytes;
        if (h.maxval == 255) {
            sink.row(int(y), src); // the file's own bytes
            continue;
        }
        for (size_t i = 0; i < line.size(); ++i, src += h.sampleBytes) {
            const uint32_t v = h.sampleBytes == 2 ? kit::be16(src) : *src;
            // Rows before this one have already gone to sink.
            if (v > h.maxval) return KitStatus::failure("PBM/PGM/PPM sample beyond maxval");
            line[i] = scale(v, h.maxval);
        }
        sink.row(int(y), line.data());
    }
    return KitStatus::success();
}

KitStatus PnmReader::read(std::span<const uint8_t> data, KitImage& out) {
    out.free();
    Header h;
    if (KitStatus status = readHeader(data, h); !status) return status;
    if (h.kind == '6') {
        // KitPlanesSink stores the rows that readRows hands over into out.
        KitPlanesSink planes(out);
        bool trueColour = false;
        KitStatus status = readRows(data, planes, trueColour);
        if (!status) out.free();
        return status;
    }
    const char kind = h.kind;
    const uint32_t width = h.width, height = h.height, maxval = h.maxval;
    const size_t sampleBytes = h.sampleBytes, rowBytes = h.rowBytes;
    const uint8_t* src = h.pixels;
    const size_t pixels = size_t(width) * height;

    if (kind == '4') {
        KitStatus status = out.allocate(int(width), int(height), 8, 2);
        if (!status) return status;
        std::memset(out.colourMap, 255, 3); // 0 is white, 1 black
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* row = src + size_t(y) * rowBytes;
            uint8_t* dst = out.pixels + size_t(y) * width;
            // Bits are read most significant first: x = 10 reads byte 1 shifted right by 7 - 2 =
            // 5.
            for (uint32_t x = 0; x < width; ++x) dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
        return KitStatus::success();
    }

    // Greymaps of up to 256 levels keep their sample values as indices.
    const int colours = maxval > 255 ? 256 : int(maxval) + 1;
    KitStatus status = out.allocate(int(width), int(height), 8, colours);
    if (!status) return status;
    const uint32_t levels = maxval > 255 ? 255 : maxval;
    // Entry i gets grey level scale(i, levels), so maxval 3 gives 0, 85, 170, 255. Two-byte
    // samples are scaled to 0..255 before they are stored, so levels is 255 and entry i is simply
    // i.
    for (int i = 0; i < colours; ++i) std::memset(out.colourMap + 3 * i, scale(i, levels), 3);
    if (maxval == 255) {
        std::memcpy(out.pixels, src, pixels);
        return KitStatus::success();
    }
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t v = sampleBytes == 2 ? kit::be16(src + 2 * i) : src[i];
        if (v > maxval) {
            out.free();
            return KitStatus::failure("PBM/PGM/PPM sample beyond maxval");
        }
        // One-byte samples stay as indices into the grey map; two-byte ones become 8-bit levels.
        out.pixels[i] = sampleBytes == 2 ? scale(v, maxval) : uint8_t(v);
    }
    return KitStatus::success();
}
