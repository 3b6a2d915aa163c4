#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <memory>

// Reduces true colour to a mapped picture of at most 256 colours. Wu's colour quantiser makes
// the first palette: a 33 x 33 x 33 histogram over the top 5 bits of each component, its
// cumulative moments, then repeated splits of the box of largest variance at the cut that
// reduces the variance most, one colour per box. A few k-means (Lloyd) passes over the
// histogram's cells then move each colour to the mean of the cells nearest to it, and every
// pixel takes its nearest colour, optionally with Floyd-Steinberg error diffusion (serpentine).
// A picture of no more colours than asked for keeps its colours exactly.
//
// The picture is seen twice, row by row, so that it never has to be held whole in true colour:
// start(), count() for every row, choose(), then map() for every row.
class WuQuantizer {
public:
    explicit WuQuantizer(int colours = 256, bool dither = false);
    ~WuQuantizer();
    WuQuantizer(const WuQuantizer&) = delete;
    WuQuantizer& operator=(const WuQuantizer&) = delete;

    // Prepares the histogram; fails on a bad colour count or no memory.
    KitStatus start();
    // First pass: row y (counted from the top) of `width` red, green, blue triples; the rows
    // may come in any order.
    void count(const uint8_t* rgb, int width, int y);
    // Chooses the colours of everything counted and allocates out (depth 8, width x height)
    // with them as its colour map; its pixels are left for map().
    KitStatus choose(int width, int height, KitImage& out);
    // Second pass: the colour indices of one row. With dithering, rows must follow each other
    // as neighbours, in either direction.
    void map(const uint8_t* rgb, int width, uint8_t* indices);

    // in: depth 24, three planes. out: depth 8 with at most `colours` (1 to 256) entries.
    static KitStatus quantize(const KitImage& in, KitImage& out, int colours = 256,
                              bool dither = false);

private:
    struct State;
    std::unique_ptr<State> state_;
    int colours_;
    bool dither_;
};
