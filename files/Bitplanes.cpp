/*
 * Converts between bitplane rows and one-byte-per-pixel rows eight pixels at a time, holding eight
 * pixels in one 64-bit word. Reading planes spreads each plane byte over the eight pixel bytes
 * with a lookup table and ORs it in at that plane's bit. Writing planes gathers one bit from each
 * pixel byte into a plane byte with a single multiplication. Both public functions clamp the plane
 * count to eight and dispatch to a template for that count, so the inner loop has a fixed length.
 */
#include "files/Bitplanes.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// Eight pixels travel as one 64-bit word: pixel k is byte k in memory.
inline uint64_t load8(const uint8_t* p) {
    // memcpy permits unaligned input; on big-endian hosts the swap makes memory byte 0 the low
    // byte, so a shift by 8 k reaches pixel k on every host.
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}
inline void store8(uint8_t* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// kExpand[b]: byte k of the word is bit 7 - k of b, as 0 or 1.
constexpr std::array<uint64_t, 256> makeExpand() {
    // Example: b = 0x80 gives 1 (only byte 0 set) and b = 0x01 gives 1 << 56 (only byte 7); the
    // table is built at compile time.
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; b++) {
        uint64_t v = 0;
        for (int k = 0; k < 8; k++) v |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
        table[b] = v;
    }
    return table;
}
constexpr std::array<uint64_t, 256> kExpand = makeExpand();

// Gathers eight pixels' bit i into one plane byte, pixel 0 in the top bit:
// the multiplication moves the bit of byte k to bit 63 - k without carries.
inline uint8_t gatherPlane(uint64_t pixels, int i) {
    // Example: if only pixel 2 has bit i set, the masked word is 1 << 16, the product places it at
    // bit 61, and the shift yields 0x20, which is bit 5 = 7 - 2.
    return static_cast<uint8_t>((((pixels >> i) & 0x0101010101010101ull) * 0x8040201008040201ull) >>
                                56);
}

template <int Planes> void toChunky(const uint8_t* rows, size_t rowBytes, int width, uint8_t* out) {
    const int groups = width / 8;
    for (int g = 0; g < groups; g++) {
        uint64_t v = 0;
        // Each table entry holds only 0 or 1 per byte, so a shift by a plane index below 8 never
        // spills into the next pixel.
        for (int i = 0; i < Planes; i++) v |= kExpand[rows[i * rowBytes + g]] << i;
        store8(out + 8 * g, v);
    }
    // A trailing partial group is built in a scratch word and only rest bytes are copied, so out
    // needs just width bytes; the plane byte holding the tail is still read in full.
    if (int rest = width % 8) {
        uint64_t v = 0;
        for (int i = 0; i < Planes; i++) v |= kExpand[rows[i * rowBytes + groups]] << i;
        uint8_t tail[8];
        store8(tail, v);
        std::memcpy(out + 8 * groups, tail, rest);
    }
}

template <int Planes>
void toPlanes(const uint8_t* pixels, int width, size_t rowBytes, uint8_t* out) {
    const int groups = width / 8;
    for (int g = 0; g < groups; g++) {
        uint64_t v = load8(pixels + 8 * g);
        for (int i = 0; i < Planes; i++) out[i * rowBytes + g] = gatherPlane(v, i);
    }
    size_t done = static_cast<size_t>(groups);
    if (int rest = width % 8) {
        // The tail is zero-padded, so plane bits past width come out as 0.
        uint8_t tail[8] = {};
        std::memcpy(tail, pixels + 8 * groups, rest);
        uint64_t v = load8(tail);
        for (int i = 0; i < Planes; i++) out[i * rowBytes + groups] = gatherPlane(v, i);
        done++;
    }
    // The padding up to a whole 16-bit word is cleared in every plane. Example: width 20 gives 2
    // groups plus a tail, so done = 3, rowBytes = 4, and one byte is cleared.
    for (int i = 0; i < Planes; i++) std::memset(out + i * rowBytes + done, 0, rowBytes - done);
}

} // namespace

void planesToChunky(const uint8_t* rows, int planes, size_t rowBytes, int width, uint8_t* out) {
    // A zero or negative width writes nothing.
    if (width <= 0) return;
    // More than eight planes are read as eight; a zero or negative count takes the default branch
    // and gives all-zero pixels.
    switch (planes < 8 ? planes : 8) {
    case 8:
        return toChunky<8>(rows, rowBytes, width, out);
    case 7:
        return toChunky<7>(rows, rowBytes, width, out);
    case 6:
        return toChunky<6>(rows, rowBytes, width, out);
    case 5:
        return toChunky<5>(rows, rowBytes, width, out);
    case 4:
        return toChunky<4>(rows, rowBytes, width, out);
    case 3:
        return toChunky<3>(rows, rowBytes, width, out);
    case 2:
        return toChunky<2>(rows, rowBytes, width, out);
    case 1:
        return toChunky<1>(rows, rowBytes, width, out);
    default:
        std::memset(out, 0, static_cast<size_t>(width));
        return;
    }
}

void chunkyToPlanes(const uint8_t* pixels, int width, int planes, size_t rowBytes, uint8_t* out) {
    // With no planes nothing is written; a negative width still clears every plane row in full.
    if (planes <= 0) return;
    if (width < 0) width = 0;
    int kept = planes < 8 ? planes : 8;
    switch (kept) {
    case 8:
        toPlanes<8>(pixels, width, rowBytes, out);
        break;
    case 7:
        toPlanes<7>(pixels, width, rowBytes, out);
        break;
    case 6:
        toPlanes<6>(pixels, width, rowBytes, out);
        break;
    case 5:
        toPlanes<5>(pixels, width, rowBytes, out);
        break;
    case 4:
        toPlanes<4>(pixels, width, rowBytes, out);
        break;
    case 3:
        toPlanes<3>(pixels, width, rowBytes, out);
        break;
    case 2:
        toPlanes<2>(pixels, width, rowBytes, out);
        break;
    default:
        toPlanes<1>(pixels, width, rowBytes, out);
        break;
    }
    // Planes from the ninth on are cleared as whole rows; for example, 10 planes clear two rows
    // after the eighth.
    if (planes > kept) std::memset(out + kept * rowBytes, 0, (planes - kept) * rowBytes);
}
