#include "files/kit/WuQuantizer.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kSide = 33; // 32 cells per component plus the zero border of the moments
constexpr int kCells = kSide * kSide * kSide;

inline int cellIndex(int r, int g, int b) {
    return (r * kSide + g) * kSide + b;
}

// The histogram cell of a colour: its top 5 bits per component, shifted past the border.
inline int cellOf(uint8_t r, uint8_t g, uint8_t b) {
    return cellIndex((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
}

// A box of cells: lower bounds exclusive, upper bounds inclusive.
struct Box {
    int r0, r1, g0, g1, b0, b1;
    int volume() const { return (r1 - r0) * (g1 - g0) * (b1 - b0); }
};

enum Axis { kRed, kGreen, kBlue };

struct Moments {
    // After cumulate(): sums over the box from the origin to each cell.
    int64_t weight[kCells];
    int64_t red[kCells];
    int64_t green[kCells];
    int64_t blue[kCells];
    double square[kCells];

    void cumulate() {
        for (int r = 1; r < kSide; ++r) {
            int64_t areaW[kSide] = {}, areaR[kSide] = {}, areaG[kSide] = {}, areaB[kSide] = {};
            double areaS[kSide] = {};
            for (int g = 1; g < kSide; ++g) {
                int64_t lineW = 0, lineR = 0, lineG = 0, lineB = 0;
                double lineS = 0;
                for (int b = 1; b < kSide; ++b) {
                    const int i = cellIndex(r, g, b);
                    const int below = i - kSide * kSide;
                    lineW += weight[i];
                    lineR += red[i];
                    lineG += green[i];
                    lineB += blue[i];
                    lineS += square[i];
                    areaW[b] += lineW;
                    areaR[b] += lineR;
                    areaG[b] += lineG;
                    areaB[b] += lineB;
                    areaS[b] += lineS;
                    weight[i] = weight[below] + areaW[b];
                    red[i] = red[below] + areaR[b];
                    green[i] = green[below] + areaG[b];
                    blue[i] = blue[below] + areaB[b];
                    square[i] = square[below] + areaS[b];
                }
            }
        }
    }
};

// The sum of a cumulative moment over a box.
template <typename T> T volume(const Box& c, const T* m) {
    return m[cellIndex(c.r1, c.g1, c.b1)] - m[cellIndex(c.r1, c.g1, c.b0)] -
           m[cellIndex(c.r1, c.g0, c.b1)] + m[cellIndex(c.r1, c.g0, c.b0)] -
           m[cellIndex(c.r0, c.g1, c.b1)] + m[cellIndex(c.r0, c.g1, c.b0)] +
           m[cellIndex(c.r0, c.g0, c.b1)] - m[cellIndex(c.r0, c.g0, c.b0)];
}

// The part of volume() taken at the box's lower bound along an axis.
int64_t bottom(const Box& c, Axis axis, const int64_t* m) {
    switch (axis) {
    case kRed:
        return -m[cellIndex(c.r0, c.g1, c.b1)] + m[cellIndex(c.r0, c.g1, c.b0)] +
               m[cellIndex(c.r0, c.g0, c.b1)] - m[cellIndex(c.r0, c.g0, c.b0)];
    case kGreen:
        return -m[cellIndex(c.r1, c.g0, c.b1)] + m[cellIndex(c.r1, c.g0, c.b0)] +
               m[cellIndex(c.r0, c.g0, c.b1)] - m[cellIndex(c.r0, c.g0, c.b0)];
    case kBlue:
        return -m[cellIndex(c.r1, c.g1, c.b0)] + m[cellIndex(c.r1, c.g0, c.b0)] +
               m[cellIndex(c.r0, c.g1, c.b0)] - m[cellIndex(c.r0, c.g0, c.b0)];
    }
    return 0;
}

// The part of volume() taken at position pos along an axis, as if it were the upper bound.
int64_t top(const Box& c, Axis axis, int pos, const int64_t* m) {
    switch (axis) {
    case kRed:
        return m[cellIndex(pos, c.g1, c.b1)] - m[cellIndex(pos, c.g1, c.b0)] -
               m[cellIndex(pos, c.g0, c.b1)] + m[cellIndex(pos, c.g0, c.b0)];
    case kGreen:
        return m[cellIndex(c.r1, pos, c.b1)] - m[cellIndex(c.r1, pos, c.b0)] -
               m[cellIndex(c.r0, pos, c.b1)] + m[cellIndex(c.r0, pos, c.b0)];
    case kBlue:
        return m[cellIndex(c.r1, c.g1, pos)] - m[cellIndex(c.r1, c.g0, pos)] -
               m[cellIndex(c.r0, c.g1, pos)] + m[cellIndex(c.r0, c.g0, pos)];
    }
    return 0;
}

// The box's sum of squared distances from its mean colour.
double variance(const Box& c, const Moments& m) {
    const double r = double(volume(c, m.red));
    const double g = double(volume(c, m.green));
    const double b = double(volume(c, m.blue));
    const double w = double(volume(c, m.weight));
    if (w <= 0) return 0;
    return volume(c, m.square) - (r * r + g * g + b * b) / w;
}

// The best cut of a box along one axis: the position whose two halves have the largest sum
// of squared moment over weight (which is the smallest total variance). cut is -1 when no
// cut leaves pixels on both sides.
double maximize(const Box& c, Axis axis, int first, int last, int& cut, const Moments& m,
                int64_t wholeR, int64_t wholeG, int64_t wholeB, int64_t wholeW) {
    const int64_t baseR = bottom(c, axis, m.red);
    const int64_t baseG = bottom(c, axis, m.green);
    const int64_t baseB = bottom(c, axis, m.blue);
    const int64_t baseW = bottom(c, axis, m.weight);
    double best = 0;
    cut = -1;
    for (int i = first; i < last; ++i) {
        int64_t halfR = baseR + top(c, axis, i, m.red);
        int64_t halfG = baseG + top(c, axis, i, m.green);
        int64_t halfB = baseB + top(c, axis, i, m.blue);
        int64_t halfW = baseW + top(c, axis, i, m.weight);
        if (halfW == 0) continue;
        double score =
            (double(halfR) * halfR + double(halfG) * halfG + double(halfB) * halfB) / double(halfW);
        halfR = wholeR - halfR;
        halfG = wholeG - halfG;
        halfB = wholeB - halfB;
        halfW = wholeW - halfW;
        if (halfW == 0) continue;
        score +=
            (double(halfR) * halfR + double(halfG) * halfG + double(halfB) * halfB) / double(halfW);
        if (score > best) {
            best = score;
            cut = i;
        }
    }
    return best;
}

// Splits box a into a and b along the best cut; false when it cannot be split.
bool cutBox(Box& a, Box& b, const Moments& m) {
    const int64_t wholeR = volume(a, m.red);
    const int64_t wholeG = volume(a, m.green);
    const int64_t wholeB = volume(a, m.blue);
    const int64_t wholeW = volume(a, m.weight);
    int cutR, cutG, cutB;
    const double maxR = maximize(a, kRed, a.r0 + 1, a.r1, cutR, m, wholeR, wholeG, wholeB, wholeW);
    const double maxG =
        maximize(a, kGreen, a.g0 + 1, a.g1, cutG, m, wholeR, wholeG, wholeB, wholeW);
    const double maxB = maximize(a, kBlue, a.b0 + 1, a.b1, cutB, m, wholeR, wholeG, wholeB, wholeW);

    b = a;
    if (maxR >= maxG && maxR >= maxB) {
        if (cutR < 0) return false;
        a.r1 = b.r0 = cutR;
    } else if (maxG >= maxR && maxG >= maxB) {
        a.g1 = b.g0 = cutG;
    } else {
        a.b1 = b.b0 = cutB;
    }
    return true;
}

// Pictures of few colours: their colours, in order of appearance, and each pixel's index.
// False when there are more than `limit` colours.
bool exactColours(const KitImage& in, KitImage& out, int limit) {
    constexpr int kSlots = 1024; // a power of two of more than four times 256
    uint32_t key[kSlots];
    uint8_t index[kSlots];
    std::memset(key, 0, sizeof key);
    uint8_t map[768];
    int count = 0;
    for (int y = 0; y < in.height; ++y) {
        const size_t at = size_t(y) * in.rowStride();
        const uint8_t* r = in.pixels + at;
        const uint8_t* g = in.green + at;
        const uint8_t* b = in.blue + at;
        uint32_t last = 0; // colour + 1 of the previous pixel
        for (int x = 0; x < in.width; ++x) {
            const uint32_t k = ((uint32_t(r[x]) << 16) | (uint32_t(g[x]) << 8) | b[x]) + 1;
            if (k == last) continue;
            last = k;
            uint32_t slot = (k * 2654435761u) >> 22;
            while (key[slot] != 0 && key[slot] != k) slot = (slot + 1) & (kSlots - 1);
            if (key[slot] == 0) {
                if (count == limit) return false;
                key[slot] = k;
                index[slot] = uint8_t(count);
                map[3 * count] = r[x];
                map[3 * count + 1] = g[x];
                map[3 * count + 2] = b[x];
                ++count;
            }
        }
    }
    if (!out.allocate(in.width, in.height, 8, count)) return false;
    std::memcpy(out.colourMap, map, size_t(count) * 3);
    for (int y = 0; y < in.height; ++y) {
        const size_t at = size_t(y) * in.rowStride();
        const uint8_t* r = in.pixels + at;
        const uint8_t* g = in.green + at;
        const uint8_t* b = in.blue + at;
        uint8_t* dst = out.pixels + size_t(y) * in.width;
        for (int x = 0; x < in.width; ++x) {
            const uint32_t k = ((uint32_t(r[x]) << 16) | (uint32_t(g[x]) << 8) | b[x]) + 1;
            uint32_t slot = (k * 2654435761u) >> 22;
            while (key[slot] != k) slot = (slot + 1) & (kSlots - 1);
            dst[x] = index[slot];
        }
    }
    return true;
}

} // namespace

KitStatus WuQuantizer::quantize(const KitImage& in, KitImage& out, int colours) {
    out.free();
    if (in.depth != 24 || !in.pixels || !in.green || !in.blue ||
        !KitImage::sizeAllowed(in.width, in.height))
        return KitStatus::failure("not a true-colour picture");
    if (colours < 1 || colours > 256) return KitStatus::failure("bad colour count");
    if (exactColours(in, out, colours)) return KitStatus::success();

    std::unique_ptr<Moments> m(new (std::nothrow) Moments());
    std::unique_ptr<uint8_t[]> tag(new (std::nothrow) uint8_t[kCells]);
    if (!m || !tag) return KitStatus::failure("out of memory");

    static const struct Squares {
        int32_t v[256];
        Squares() {
            for (int i = 0; i < 256; ++i) v[i] = i * i;
        }
    } squares;
    for (int y = 0; y < in.height; ++y) {
        const size_t at = size_t(y) * in.rowStride();
        const uint8_t* r = in.pixels + at;
        const uint8_t* g = in.green + at;
        const uint8_t* b = in.blue + at;
        for (int x = 0; x < in.width; ++x) {
            const int i = cellOf(r[x], g[x], b[x]);
            m->weight[i] += 1;
            m->red[i] += r[x];
            m->green[i] += g[x];
            m->blue[i] += b[x];
            m->square[i] += squares.v[r[x]] + squares.v[g[x]] + squares.v[b[x]];
        }
    }
    m->cumulate();

    Box boxes[256];
    double spread[256];
    boxes[0] = {0, 32, 0, 32, 0, 32};
    int count = colours;
    int next = 0;
    for (int i = 1; i < count; ++i) {
        if (cutBox(boxes[next], boxes[i], *m)) {
            spread[next] = boxes[next].volume() > 1 ? variance(boxes[next], *m) : 0;
            spread[i] = boxes[i].volume() > 1 ? variance(boxes[i], *m) : 0;
        } else {
            spread[next] = 0;
            --i;
        }
        next = 0;
        double largest = spread[0];
        for (int k = 1; k <= i; ++k) {
            if (spread[k] > largest) {
                largest = spread[k];
                next = k;
            }
        }
        if (largest <= 0) {
            count = i + 1;
            break;
        }
    }

    KitStatus status = out.allocate(in.width, in.height, 8, count);
    if (!status) return status;
    for (int k = 0; k < count; ++k) {
        const Box& c = boxes[k];
        const int64_t w = volume(c, m->weight);
        uint8_t* entry = out.colourMap + 3 * k;
        if (w > 0) {
            entry[0] = uint8_t((volume(c, m->red) + w / 2) / w);
            entry[1] = uint8_t((volume(c, m->green) + w / 2) / w);
            entry[2] = uint8_t((volume(c, m->blue) + w / 2) / w);
        }
        for (int r = c.r0 + 1; r <= c.r1; ++r)
            for (int g = c.g0 + 1; g <= c.g1; ++g)
                std::memset(tag.get() + cellIndex(r, g, c.b0 + 1), k, size_t(c.b1 - c.b0));
    }

    for (int y = 0; y < in.height; ++y) {
        const size_t at = size_t(y) * in.rowStride();
        const uint8_t* r = in.pixels + at;
        const uint8_t* g = in.green + at;
        const uint8_t* b = in.blue + at;
        uint8_t* dst = out.pixels + size_t(y) * in.width;
        for (int x = 0; x < in.width; ++x) dst[x] = tag[cellOf(r[x], g[x], b[x])];
    }
    return KitStatus::success();
}
