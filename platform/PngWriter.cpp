/*
 * Builds a PNG entirely in memory: the signature, then IHDR, PLTE, one IDAT and IEND chunks. chunk
 * frames each chunk with its length, type and CRC. The image data is a zlib stream of stored
 * deflate blocks that ends with the Adler-32 of the raw scan lines. writeIndexedPng encodes first,
 * then writes the bytes and deletes the file if writing or closing fails.
 */
#include "platform/PngWriter.h"

#include <array>
#include <cstdio>

namespace platform {

namespace {

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // This is the reflected CRC-32 table, built once on first use as a function-local
            // static.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length word.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

} // namespace

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& table = crcTable();
    // Inverting before and after makes the default crc of 0 start a new CRC, while passing an
    // earlier result continues it.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t size, uint32_t adler) {
    // The default adler of 1 starts with a = 1 and b = 0.
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (size > 0) {
        // 5552 bytes is the most that cannot overflow b before the reduction.
        size_t n = size < 5552 ? size : 5552;
        size -= n;
        for (size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        data += n;
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

std::vector<uint8_t> encodeIndexedPng(const uint8_t* pixels, int width, int height, int pitch,
                                      const uint8_t* palette) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(),
                  {8, 3, 0, 0, 0}); // 8 bits, indexed, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    // palette must point to 768 bytes: 256 entries of red, green and blue.
    chunk(out, "PLTE", std::vector<uint8_t>(palette, palette + 768));

    // Raw scan lines, each led by filter type 0.
    std::vector<uint8_t> raw;
    // Each row needs width + 1 bytes, the extra one for the filter byte.
    raw.reserve(static_cast<size_t>(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        raw.insert(raw.end(), row, row + width);
    }

    // zlib stream of stored deflate blocks of at most 65535 bytes.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // do-while always writes at least one block, so even empty data gets a final block. A 320x200
    // image has 321 * 200 = 64200 raw bytes and fits one block.
    do {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + n == raw.size();
        // The first bit marks the last block, and block type 0 (stored) follows in the same byte.
        z.push_back(last ? 1 : 0);
        // LEN is written little-endian, followed by NLEN, its one's complement.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // The zlib trailer is the Adler-32 of the uncompressed data, stored big-endian.
    put32(z, adler32(raw.data(), raw.size()));
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     int pitch, const uint8_t* palette) {
    std::vector<uint8_t> bytes = encodeIndexedPng(pixels, width, height, pitch, palette);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked too, because buffered data may only fail to write when the file is closed.
    ok = std::fclose(f) == 0 && ok;
    // A partly written file is deleted so that no broken PNG is left behind.
    if (!ok) std::remove(path.c_str());
    return ok;
}

} // namespace platform
