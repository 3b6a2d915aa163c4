/*
 * Builds enlarged or bolder FontSheets by rebuilding the bitmap of every glyph code and packing
 * the results into a new sheet. scaleWith visits each source pixel and asks a rule lambda for the
 * Factor×Factor block that replaces it. The rule reads neighbours through Sampler, which clamps
 * coordinates so that pixels past the edge repeat the edge. The 2x and 3x rules only compare pixel
 * values for equality, so they work for any ink value. emboldenFont works without a rule and
 * copies each inked pixel one column to the right.
 */
#include "tools/bdf2fnt/FontScale.h"

#include <algorithm>
#include <vector>

namespace {

// Reads a glyph with coordinates clamped to its edges.
struct Sampler {
    const GlyphBitmap& g;
    int height;
    // std::clamp needs a width and height of at least 1, so scaleWith skips empty glyphs before it
    // builds a Sampler.
    uint8_t operator()(int x, int y) const {
        return g.at(std::clamp(x, 0, g.width - 1), std::clamp(y, 0, height - 1));
    }
};

template <int Factor, typename Rule> FontSheet scaleWith(const FontSheet& font, Rule rule) {
    int h = static_cast<int>(font.height);
    std::vector<GlyphBitmap> glyphs(fontfile::kGlyphCount);
    for (int code = 0; code < fontfile::kGlyphCount; ++code) {
        GlyphBitmap src = font.glyph(code);
        GlyphBitmap& dst = glyphs[code];
        // Empty glyphs still get a slot, with a scaled width of 0, so every code stays present in
        // the new sheet.
        dst.width = src.width * Factor;
        dst.pixels.assign(static_cast<size_t>(dst.width) * h * Factor, 0);
        if (src.width == 0 || h == 0) continue;
        Sampler at{src, h};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < src.width; ++x) {
                uint8_t out[Factor * Factor];
                // out is row-major: out[j * Factor + i] lands at column x * Factor + i of row y *
                // Factor + j.
                rule(at, x, y, out);
                for (int j = 0; j < Factor; ++j)
                    for (int i = 0; i < Factor; ++i)
                        dst.pixels[static_cast<size_t>(y * Factor + j) * dst.width + x * Factor +
                                   i] = out[j * Factor + i];
            }
        }
    }
    return FontSheet::pack(h * Factor, glyphs);
}

} // namespace

FontSheet scaleFont2x(const FontSheet& font) {
    // a is above, b right, c left and d below. Each corner of the 2×2 block takes a neighbour when
    // the two neighbours touching that corner agree and the other two differ. For example, a blank
    // p with ink above and left and blank right and below gets only its top-left quarter inked.
    return scaleWith<2>(font, [](const Sampler& at, int x, int y, uint8_t* e) {
        uint8_t p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y),
                d = at(x, y + 1);
        e[0] = c == a && c != d && a != b ? a : p;
        e[1] = a == b && a != c && b != d ? b : p;
        e[2] = d == c && d != b && c != a ? c : p;
        e[3] = b == d && b != a && d != c ? d : p;
    });
}

FontSheet scaleFont3x(const FontSheet& font) {
    // a to i are the 3×3 neighbourhood row by row, with e at the centre. The centre o[4] always
    // keeps e, and the corners follow the Scale2x corner test. An edge middle takes a neighbour
    // only when an adjacent corner test holds and the pixel diagonal to that corner differs from
    // e.
    return scaleWith<3>(font, [](const Sampler& at, int x, int y, uint8_t* o) {
        uint8_t a = at(x - 1, y - 1), b = at(x, y - 1), c = at(x + 1, y - 1);
        uint8_t d = at(x - 1, y), e = at(x, y), f = at(x + 1, y);
        uint8_t g = at(x - 1, y + 1), h = at(x, y + 1), i = at(x + 1, y + 1);
        bool db = d == b && b != f && d != h;
        bool bf = b == f && b != d && f != h;
        bool dh = d == h && d != b && h != f;
        bool hf = h == f && d != h && b != f;
        o[0] = db ? d : e;
        o[1] = (db && e != c) || (bf && e != a) ? b : e;
        o[2] = bf ? f : e;
        o[3] = (db && e != g) || (dh && e != a) ? d : e;
        o[4] = e;
        o[5] = (bf && e != i) || (hf && e != c) ? f : e;
        o[6] = dh ? d : e;
        o[7] = (dh && e != i) || (hf && e != g) ? h : e;
        o[8] = hf ? f : e;
    });
}

FontSheet emboldenFont(const FontSheet& font) {
    int h = static_cast<int>(font.height);
    std::vector<GlyphBitmap> glyphs(fontfile::kGlyphCount);
    for (int code = 0; code < fontfile::kGlyphCount; ++code) {
        GlyphBitmap src = font.glyph(code);
        bool ink = std::any_of(src.pixels.begin(), src.pixels.end(), [](uint8_t v) { return v; });
        GlyphBitmap& dst = glyphs[code];
        // Only glyphs with ink grow a column, and those are the only glyphs that write at x + 1,
        // so that index stays inside the row.
        dst.width = src.width + (ink ? 1 : 0);
        dst.pixels.assign(static_cast<size_t>(dst.width) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < src.width; ++x) {
                uint8_t v = src.at(x, y);
                if (!v) continue;
                // x rises within a row, so an inked pixel rewrites its own value over its left
                // neighbour's copy, while a blank pixel keeps the copy of the ink to its left.
                dst.pixels[static_cast<size_t>(y) * dst.width + x] = v;
                dst.pixels[static_cast<size_t>(y) * dst.width + x + 1] = v;
            }
        }
    }
    return FontSheet::pack(h, glyphs);
}
