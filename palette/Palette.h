#pragma once

#include "palette/Color.h"

#include <cstdint>
#include <vector>

// A count of colour entries (256 for every palette the program makes), copied deeply.
// Indices outside 0..count-1 read as black and are ignored by the changing operations.
class Palette {
public:
    explicit Palette(int n = 256);
    // n entries of three bytes (red, green, blue) with bitsPerGun significant bits each
    // (6 for VGA DAC values, 8 for full bytes); each byte is scaled to 16 bits.
    Palette(const uint8_t* bytes, int n, int bitsPerGun);
    Palette(const Palette& other) = default;
    Palette& operator=(const Palette& other) = default;

    int count() const { return static_cast<int>(entries_.size()); }
    Color colorAt(int i) const { return valid(i) ? entries_[i] : Color(); }
    void setColor(int i, const Color& color);

    void copyEntry(int from, int to);
    void swapEntries(int a, int b);
    // Fills the entries strictly between a and b with a linear blend of the two ends.
    void spread(int a, int b);
    // Index of the entry closest to color (the lowest index on ties), -1 when empty.
    int nearest(const Color& color) const;

    bool operator==(const Palette& other) const = default;

private:
    bool valid(int i) const { return i >= 0 && i < count(); }

    std::vector<Color> entries_;
};
