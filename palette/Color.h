#pragma once

#include <cstdint>

// One palette entry. Components span 0..65535; an 8-bit value c is held as c * 256.
class Color {
public:
    Color() = default;
    Color(uint16_t r, uint16_t g, uint16_t b) : red_(r), green_(g), blue_(b) {}

    uint16_t red() const { return red_; }
    uint16_t green() const { return green_; }
    uint16_t blue() const { return blue_; }

    // Integer part of the length of the (red, green, blue) vector.
    int brightness() const;

    bool operator==(const Color& other) const = default;

private:
    uint16_t red_ = 0;
    uint16_t green_ = 0;
    uint16_t blue_ = 0;
};
