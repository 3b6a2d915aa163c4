/*
 * Implements the palette's constructors and entry operations over a vector of Color with 16 bits
 * per gun. Each method ignores indices outside 0..count-1. spread blends linearly between two
 * entries, and nearest searches every entry by an approximate squared distance.
 */
#include "palette/Palette.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

Palette::Palette(int n) : entries_(n > 0 ? n : 0) {}

Palette::Palette(const uint8_t* bytes, int n, int bitsPerGun) : entries_(n > 0 ? n : 0) {
    if (!bytes) return;
    // A byte with b significant bits becomes byte * 256 * 2^(8 - b), kept in 16 bits.
    int shift = 16 - bitsPerGun;
    if (bitsPerGun < 1 || bitsPerGun > 16) shift = 8;
    auto scale = [shift](uint8_t v) { return static_cast<uint16_t>(unsigned(v) << shift); };
    for (int i = 0; i < count(); i++) {
        // bytes must hold 3 * n bytes.
        const uint8_t* p = bytes + 3 * i;
        entries_[i] = Color(scale(p[0]), scale(p[1]), scale(p[2]));
    }
}

void Palette::setColor(int i, const Color& color) {
    if (valid(i)) entries_[i] = color;
}

void Palette::copyEntry(int from, int to) {
    if (valid(from) && valid(to)) entries_[to] = entries_[from];
}

void Palette::swapEntries(int a, int b) {
    if (valid(a) && valid(b)) std::swap(entries_[a], entries_[b]);
}

void Palette::spread(int a, int b) {
    if (!valid(a) || !valid(b)) return;
    if (b < a) std::swap(a, b);
    // When a equals b, n is 0, the loop never runs and there is no division by zero.
    const int64_t n = b - a;
    const Color ca = entries_[a], cb = entries_[b];
    auto blend = [n](int64_t i, uint16_t from, uint16_t to) {
        // For a = 0 and b = 4 with red 0 and 400, entry 1 gets (3 * 0 + 1 * 400) / 4 = 100.
        return static_cast<uint16_t>(((n - i) * from + i * to) / n);
    };
    for (int64_t i = 1; i < n; i++) {
        entries_[a + i] = Color(blend(i, ca.red(), cb.red()), blend(i, ca.green(), cb.green()),
                                blend(i, ca.blue(), cb.blue()));
    }
}

int Palette::nearest(const Color& color) const {
    // Per component ((|d| / 8) * |d|) / 8: a cheap square that stays within int.
    auto part = [](int e, int t) {
        int64_t d = std::abs(e - t);
        // For d = 100 this gives (12 * 100) / 8 = 150, close to 100² / 64 = 156.
        return ((d / 8) * d) / 8;
    };
    int best = -1;
    int64_t bestDistance = 0;
    for (int i = 0; i < count(); i++) {
        const Color& e = entries_[i];
        int64_t distance = part(e.red(), color.red()) + part(e.green(), color.green()) +
                           part(e.blue(), color.blue());
        // The strict comparison keeps the lowest index on ties. An empty palette never enters the
        // loop and returns -1.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
