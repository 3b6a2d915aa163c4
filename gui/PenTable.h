#pragma once

#include <cstdint>

// GUI colours are pen numbers; every pixel the GUI draws is the pen table's
// palette index for its pen.
class PenTable {
public:
    static constexpr int kGuiPens = 21;

    PenTable() { reset(); }
    // The identity: pen i is palette index i.
    void reset();
    void set(int pen, int index) {
        if (pen >= 0 && pen < 256) pens_[pen] = static_cast<uint8_t>(index);
    }
    uint8_t operator[](int pen) const { return pens_[pen & 0xFF]; }
    const uint8_t* table() const { return pens_; }

    // The colour written into palette entry pen (0..20) when the screen opens.
    struct Rgb {
        uint8_t red, green, blue;
    };
    static const Rgb kDefaultColours[kGuiPens];

private:
    uint8_t pens_[256];
};
