/*
 * Reads and writes 16- and 32-bit integers in big- or little-endian order one byte at a time, so
 * the results never depend on the host's byte order. The memory functions work on raw buffers, and
 * the stream functions wrap them around a single fread or fwrite of the whole item.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <sys/types.h>

// Explicit byte-order helpers for file formats: load/store on memory and
// read/write on a stream. The stream versions succeed only when the whole
// item was transferred.

inline uint16_t loadBe16(const uint8_t* p) {
    // Example: bytes 12 34 give 0x1234 here and 0x3412 from loadLe16; the bytes are promoted to
    // int, so the 8-bit shift cannot overflow.
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t loadBe32(const uint8_t* p) {
    // Each byte is widened to uint32_t before shifting, since a byte of 0x80 or more shifted left
    // by 24 as an int would reach the sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline uint16_t loadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t loadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void storeBe16(uint8_t* p, uint16_t v) {
    // The casts keep the low eight bits of each shift; for example, 0x1234 is stored as 12 then
    // 34.
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void storeBe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
inline void storeLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline bool readU8(FILE* f, uint8_t& v) {
    return std::fread(&v, 1, 1, f) == 1;
}
inline bool readBe16(FILE* f, uint16_t& v) {
    uint8_t b[2];
    // On a short read v is left untouched and false is returned; feof or ferror tells which cause
    // it was.
    if (std::fread(b, 1, 2, f) != 2) return false;
    v = loadBe16(b);
    return true;
}
inline bool readBe32(FILE* f, uint32_t& v) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = loadBe32(b);
    return true;
}
inline bool readLe16(FILE* f, uint16_t& v) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    v = loadLe16(b);
    return true;
}
inline bool readLe32(FILE* f, uint32_t& v) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = loadLe32(b);
    return true;
}

inline bool writeU8(FILE* f, uint8_t v) {
    return std::fwrite(&v, 1, 1, f) == 1;
}
inline bool writeBe16(FILE* f, uint16_t v) {
    uint8_t b[2];
    storeBe16(b, v);
    // Only a complete two-byte write counts as success; a partial write still returns false even
    // though some bytes may already be in the stream.
    return std::fwrite(b, 1, 2, f) == 2;
}
inline bool writeBe32(FILE* f, uint32_t v) {
    uint8_t b[4];
    storeBe32(b, v);
    return std::fwrite(b, 1, 4, f) == 4;
}
inline bool writeLe16(FILE* f, uint16_t v) {
    uint8_t b[2];
    storeLe16(b, v);
    return std::fwrite(b, 1, 2, f) == 2;
}
inline bool writeLe32(FILE* f, uint32_t v) {
    uint8_t b[4];
    storeLe32(b, v);
    return std::fwrite(b, 1, 4, f) == 4;
}

// Bytes from the current position to the end of the file, or -1 when the
// stream cannot seek. The position is left where it was.
inline int64_t bytesLeft(FILE* f) {
    // ftello and fseeko use off_t rather than long, so positions beyond the range of long still
    // work where off_t is wider.
    off_t here = ftello(f);
    // A stream that cannot seek, such as a pipe, fails here and yields -1.
    if (here < 0 || fseeko(f, 0, SEEK_END) != 0) return -1;
    off_t end = ftello(f);
    // The position is restored before returning so the caller can keep reading; a position past
    // the end, as after seeking beyond it, gives -1 rather than a negative count.
    if (fseeko(f, here, SEEK_SET) != 0 || end < here) return -1;
    return static_cast<int64_t>(end - here);
}
