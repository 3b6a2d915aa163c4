#include "files/kit/WuQuantizer.h"

#include "files/kit/KitMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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

// The colours of a picture that has few, until there are more than the limit. Each keeps the
// place of its first pixel (row by row from the top), so that the colours take the order in
// which they appear however the rows arrive (a bottom-up file gives its last row first).
struct ExactColours {
    static constexpr int kSlots = 1024; // a power of two of more than four times 256
    uint32_t key[kSlots] = {};          // colour + 1; 0 marks an empty slot
    uint8_t index[kSlots] = {};
    uint8_t map[768] = {};
    uint64_t first[256] = {}; // where each colour first appears: row * width + column
    int count = 0;
    bool tooMany = false;

    static uint32_t keyOf(const uint8_t* p) {
        return ((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]) + 1;
    }
    static uint32_t slotOf(uint32_t k) { return (k * 2654435761u) >> 22; }

    void add(const uint8_t* rgb, int width, int y, int limit) {
        uint32_t last = 0;
        const uint64_t rowStart = uint64_t(y) * uint64_t(width);
        for (int x = 0; x < width && !tooMany; ++x, rgb += 3) {
            const uint32_t k = keyOf(rgb);
            if (k == last) continue;
            last = k;
            uint32_t slot = slotOf(k);
            while (key[slot] != 0 && key[slot] != k) slot = (slot + 1) & (kSlots - 1);
            if (key[slot] != 0) {
                uint64_t& at = first[index[slot]];
                if (rowStart + x < at) at = rowStart + x;
                continue;
            }
            if (count == limit) {
                tooMany = true;
                break;
            }
            key[slot] = k;
            index[slot] = uint8_t(count);
            first[count] = rowStart + x;
            std::memcpy(map + 3 * count, rgb, 3);
            ++count;
        }
    }
    // Renumbers the colours in the order of their first pixels.
    void orderByAppearance() {
        int order[256];
        for (int i = 0; i < count; ++i) order[i] = i;
        std::sort(order, order + count, [this](int a, int b) { return first[a] < first[b]; });
        uint8_t newIndex[256];
        uint8_t sorted[768];
        for (int i = 0; i < count; ++i) {
            newIndex[order[i]] = uint8_t(i);
            std::memcpy(sorted + 3 * i, map + 3 * order[i], 3);
        }
        std::memcpy(map, sorted, size_t(3) * count);
        for (int s = 0; s < kSlots; ++s)
            if (key[s] != 0) index[s] = newIndex[index[s]];
    }
    uint8_t find(const uint8_t* rgb) const {
        const uint32_t k = keyOf(rgb);
        uint32_t slot = slotOf(k);
        while (key[slot] != k) slot = (slot + 1) & (kSlots - 1);
        return index[slot];
    }
};

// A histogram cell for the k-means passes: the mean colour of its pixels and their number.
struct Cell {
    float r, g, b, weight;
};

// The pixels counted in a cell of the fine histogram (6 bits per component): their number
// and the sums of their components.
struct FineCell {
    uint64_t weight, red, green, blue;
};

constexpr int kLloydPasses = 24;
// The fine histogram's cells, by which mapped colours are also looked up: the top 6 bits
// of each component.
constexpr int kNearestBits = 6;
constexpr size_t kFineCells = size_t(1) << (3 * kNearestBits);

inline size_t fineOf(int r, int g, int b) {
    constexpr int shift = 8 - kNearestBits;
    return (size_t(r >> shift) << (2 * kNearestBits)) | (size_t(g >> shift) << kNearestBits) |
           size_t(b >> shift);
}
constexpr uint16_t kUnknown = 0xFFFF;
// The most error diffusion adds to a component of a pixel.
constexpr int kMaxError = 16;

inline int clampByte(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

} // namespace

struct WuQuantizer::State {
    Moments moments;
    std::unique_ptr<uint8_t[]> fineMemory; // kFineCells FineCells
    FineCell* fine = nullptr;
    ExactColours exact;
    int size = 0; // colours chosen
    uint8_t palette[768] = {};
    int32_t red[256] = {}, green[256] = {}, blue[256] = {};
    // The nearest colour of each 6-bit cell, found when a pixel first needs it.
    std::unique_ptr<uint16_t[]> nearest;
    // Floyd-Steinberg: the errors (in sixteenths) carried to this row and to the next, three
    // per pixel with a pixel of margin at either end, and the direction of the next row.
    std::unique_ptr<int32_t[]> errorHere, errorNext;
    int errorWidth = 0;
    bool leftToRight = true;

    // The entry closest to a colour given in half units (twice the component values).
    int closest(int r2, int g2, int b2) const {
        int best = 0;
        int64_t bestDistance = INT64_MAX;
        for (int i = 0; i < size; ++i) {
            const int64_t dr = r2 - 2 * red[i], dg = g2 - 2 * green[i], db = b2 - 2 * blue[i];
            const int64_t d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }
    // The colours sorted by red, for exact searches.
    int sortedRed[256] = {}, sortedGreen[256] = {}, sortedBlue[256] = {};
    uint8_t sortedEntry[256] = {};

    void sortColours() {
        int order[256];
        for (int i = 0; i < size; ++i) order[i] = i;
        std::sort(order, order + size, [&](int a, int b) { return red[a] < red[b]; });
        for (int k = 0; k < size; ++k) {
            sortedRed[k] = red[order[k]];
            sortedGreen[k] = green[order[k]];
            sortedBlue[k] = blue[order[k]];
            sortedEntry[k] = uint8_t(order[k]);
        }
    }
    // The entry closest to a colour: the search goes out from its red both ways and stops
    // where the red difference alone is beyond the best. A good guess (`hint`, an entry)
    // makes that happen early.
    int closestExact(int r, int g, int b, int hint) const {
        const int start = int(std::lower_bound(sortedRed, sortedRed + size, r) - sortedRed);
        const int hr = red[hint] - r, hg = green[hint] - g, hb = blue[hint] - b;
        int bestDistance = hr * hr + hg * hg + hb * hb + 1;
        int best = -1;
        for (int k = start; k < size; ++k) {
            const int dr = sortedRed[k] - r;
            if (dr * dr >= bestDistance) break;
            const int dg = sortedGreen[k] - g, db = sortedBlue[k] - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        for (int k = start - 1; k >= 0; --k) {
            const int dr = r - sortedRed[k];
            if (dr * dr >= bestDistance) break;
            const int dg = sortedGreen[k] - g, db = sortedBlue[k] - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        return best < 0 ? hint : sortedEntry[best];
    }
    // The entry for a colour, through the cache: the one closest to the middle of its cell.
    int lookup(int r, int g, int b) {
        constexpr int shift = 8 - kNearestBits;
        uint16_t& entry = nearest[fineOf(r, g, b)];
        if (entry == kUnknown) {
            constexpr int half = 1 << shift; // the middle of a cell, in half units
            entry = uint16_t(closest(((r >> shift) << (shift + 1)) + half - 1,
                                     ((g >> shift) << (shift + 1)) + half - 1,
                                     ((b >> shift) << (shift + 1)) + half - 1));
        }
        return entry;
    }
};

namespace {

// Moves each colour to the weighted mean of the cells nearest to it, a few times over, and
// leaves in `assigned` the colour nearest to each cell under the final colours.
void refine(const std::vector<Cell>& cells, float (*centre)[3], int count, uint8_t* assigned) {
    bool last = false;
    for (int pass = 0;; ++pass) {
        // The colours sorted by red: the search for a cell's nearest colour goes out from the
        // cell's red both ways and stops where the red difference alone is beyond the best.
        int order[256];
        for (int i = 0; i < count; ++i) order[i] = i;
        std::sort(order, order + count,
                  [&](int a, int b) { return centre[a][0] < centre[b][0]; });
        float sr[256], sg[256], sb[256];
        for (int k = 0; k < count; ++k) {
            sr[k] = centre[order[k]][0];
            sg[k] = centre[order[k]][1];
            sb[k] = centre[order[k]][2];
        }
        double sum[256][4] = {};
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            const int start = int(std::lower_bound(sr, sr + count, c.r) - sr);
            int best = start < count ? start : count - 1;
            float bestDistance = 3e38f;
            for (int k = start; k < count; ++k) {
                const float dr = sr[k] - c.r;
                if (dr * dr >= bestDistance) break;
                const float dg = sg[k] - c.g, db = sb[k] - c.b;
                const float d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            for (int k = start - 1; k >= 0; --k) {
                const float dr = c.r - sr[k];
                if (dr * dr >= bestDistance) break;
                const float dg = sg[k] - c.g, db = sb[k] - c.b;
                const float d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            const int colour = order[best];
            assigned[i] = uint8_t(colour);
            sum[colour][0] += double(c.r) * c.weight;
            sum[colour][1] += double(c.g) * c.weight;
            sum[colour][2] += double(c.b) * c.weight;
            sum[colour][3] += c.weight;
        }
        if (last || pass == kLloydPasses) break;
        double moved = 0;
        for (int i = 0; i < count; ++i) {
            if (sum[i][3] <= 0) continue; // nothing nearest: the colour stays
            for (int k = 0; k < 3; ++k) {
                const float v = float(sum[i][k] / sum[i][3]);
                moved += std::abs(v - centre[i][k]);
                centre[i][k] = v;
            }
        }
        // Once the colours barely move, one more pass only settles the assignment.
        if (moved < 0.01 * count) last = true;
    }
}

} // namespace

WuQuantizer::WuQuantizer(int colours, bool dither) : colours_(colours), dither_(dither) {}

WuQuantizer::~WuQuantizer() = default;

KitStatus WuQuantizer::start() {
    if (colours_ < 1 || colours_ > 256) return KitStatus::failure("bad colour count");
    state_.reset(new (std::nothrow) State());
    if (!state_) return KitStatus::failure("out of memory");
    state_->fineMemory.reset(kit::newLarge(kFineCells * sizeof(FineCell)));
    if (!state_->fineMemory) return KitStatus::failure("out of memory");
    std::memset(state_->fineMemory.get(), 0, kFineCells * sizeof(FineCell));
    state_->fine = reinterpret_cast<FineCell*>(state_->fineMemory.get());
    return KitStatus::success();
}

void WuQuantizer::count(const uint8_t* rgb, int width, int y) {
    State& s = *state_;
    if (!s.exact.tooMany) s.exact.add(rgb, width, y, colours_);
    FineCell* fine = s.fine;
    for (int x = 0; x < width; ++x, rgb += 3) {
        FineCell& c = fine[fineOf(rgb[0], rgb[1], rgb[2])];
        c.weight += 1;
        c.red += rgb[0];
        c.green += rgb[1];
        c.blue += rgb[2];
    }
}

KitStatus WuQuantizer::choose(int width, int height, KitImage& out) {
    out.free();
    if (!state_) return KitStatus::failure("nothing counted");
    State& s = *state_;
    if (!s.exact.tooMany) {
        s.exact.orderByAppearance();
        s.size = s.exact.count;
        std::memcpy(s.palette, s.exact.map, sizeof s.palette);
    } else {
        // Wu's moments come from the fine cells; the sum of squares counts each fine cell's
        // pixels at its mean, which misses only the tiny spread within the cell.
        Moments& m = s.moments;
        std::vector<Cell> cells;
        std::vector<uint32_t> cellIndex;
        try {
            cells.reserve(16384);
            cellIndex.reserve(16384);
            for (size_t i = 0; i < kFineCells; ++i) {
                const FineCell& f = s.fine[i];
                if (f.weight == 0) continue;
                const double w = double(f.weight);
                const double r = double(f.red) / w, g = double(f.green) / w, b = double(f.blue) / w;
                cells.push_back({float(r), float(g), float(b), float(w)});
                cellIndex.push_back(uint32_t(i));
                const int at = cellOf(uint8_t(f.red / f.weight), uint8_t(f.green / f.weight),
                                      uint8_t(f.blue / f.weight));
                m.weight[at] += int64_t(f.weight);
                m.red[at] += int64_t(f.red);
                m.green[at] += int64_t(f.green);
                m.blue[at] += int64_t(f.blue);
                m.square[at] += w * (r * r + g * g + b * b);
            }
        } catch (...) {
            return KitStatus::failure("out of memory");
        }
        m.cumulate();

        Box boxes[256];
        double spread[256];
        boxes[0] = {0, 32, 0, 32, 0, 32};
        int count = colours_;
        int next = 0;
        for (int i = 1; i < count; ++i) {
            if (cutBox(boxes[next], boxes[i], m)) {
                spread[next] = boxes[next].volume() > 1 ? variance(boxes[next], m) : 0;
                spread[i] = boxes[i].volume() > 1 ? variance(boxes[i], m) : 0;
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

        float centre[256][3] = {};
        for (int k = 0; k < count; ++k) {
            const Box& c = boxes[k];
            const double w = double(volume(c, m.weight));
            if (w <= 0) continue;
            centre[k][0] = float(double(volume(c, m.red)) / w);
            centre[k][1] = float(double(volume(c, m.green)) / w);
            centre[k][2] = float(double(volume(c, m.blue)) / w);
        }
        std::vector<uint8_t> nearestOfCell;
        try {
            nearestOfCell.resize(cells.size());
        } catch (...) {
            return KitStatus::failure("out of memory");
        }
        refine(cells, centre, count, nearestOfCell.data());
        s.size = count;
        for (int k = 0; k < count; ++k)
            for (int c = 0; c < 3; ++c)
                s.palette[3 * k + c] = uint8_t(clampByte(int(centre[k][c] + 0.5f)));
        s.nearest.reset(new (std::nothrow) uint16_t[size_t(1) << (3 * kNearestBits)]);
        if (!s.nearest) return KitStatus::failure("out of memory");
        std::fill_n(s.nearest.get(), size_t(1) << (3 * kNearestBits), kUnknown);
        // Each counted cell maps as its pixels' mean was assigned in the last pass.
        for (size_t i = 0; i < cells.size(); ++i) s.nearest[cellIndex[i]] = nearestOfCell[i];
    }
    for (int k = 0; k < s.size; ++k) {
        s.red[k] = s.palette[3 * k];
        s.green[k] = s.palette[3 * k + 1];
        s.blue[k] = s.palette[3 * k + 2];
    }
    s.sortColours();
    if (dither_ && s.exact.tooMany) {
        s.errorWidth = width;
        const size_t n = (size_t(width) + 2) * 3;
        s.errorHere.reset(new (std::nothrow) int32_t[n]());
        s.errorNext.reset(new (std::nothrow) int32_t[n]());
        if (!s.errorHere || !s.errorNext) return KitStatus::failure("out of memory");
    }
    KitStatus status = out.allocate(width, height, 8, s.size);
    if (!status) return status;
    std::memcpy(out.colourMap, s.palette, size_t(s.size) * 3);
    return KitStatus::success();
}

void WuQuantizer::map(const uint8_t* rgb, int width, uint8_t* indices) {
    State& s = *state_;
    if (!s.exact.tooMany) {
        for (int x = 0; x < width; ++x, rgb += 3) indices[x] = s.exact.find(rgb);
        return;
    }
    if (!s.errorHere || width != s.errorWidth) {
        // Each pixel its nearest colour; runs of one colour are searched once.
        uint32_t last = 0xFFFFFFFF;
        uint8_t lastIndex = 0;
        for (int x = 0; x < width; ++x, rgb += 3) {
            const uint32_t key = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
            if (key != last) {
                last = key;
                lastIndex = uint8_t(
                    s.closestExact(rgb[0], rgb[1], rgb[2], s.lookup(rgb[0], rgb[1], rgb[2])));
            }
            indices[x] = lastIndex;
        }
        return;
    }
    // Floyd-Steinberg, each row in the other direction: 7/16 of a pixel's error goes to the
    // next pixel, 3/16, 5/16 and 1/16 to the three below it.
    int32_t* here = s.errorHere.get() + 3; // pixel x at here[3 * x]
    int32_t* below = s.errorNext.get() + 3;
    std::fill_n(s.errorNext.get(), (size_t(width) + 2) * 3, 0);
    const int step = s.leftToRight ? 1 : -1;
    int x = s.leftToRight ? 0 : width - 1;
    for (int n = 0; n < width; ++n, x += step) {
        const uint8_t* p = rgb + 3 * x;
        int32_t* e = here + 3 * x;
        // The carried error is limited, so that it cannot build up into stray dots of far
        // colours where the palette has nothing close.
        const int r = clampByte(p[0] + std::clamp((e[0] + 8) / 16, -kMaxError, kMaxError));
        const int g = clampByte(p[1] + std::clamp((e[1] + 8) / 16, -kMaxError, kMaxError));
        const int b = clampByte(p[2] + std::clamp((e[2] + 8) / 16, -kMaxError, kMaxError));
        const int k = s.closestExact(r, g, b, s.lookup(r, g, b));
        indices[x] = uint8_t(k);
        // Three quarters of the error travel on: the full error makes isolated dots of colours
        // far from the pixel's own where the palette is sparse.
        const int error[3] = {(r - s.red[k]) * 3 / 4, (g - s.green[k]) * 3 / 4,
                              (b - s.blue[k]) * 3 / 4};
        for (int c = 0; c < 3; ++c) {
            e[3 * step + c] += error[c] * 7;
            below[3 * (x - step) + c] += error[c] * 3;
            below[3 * x + c] += error[c] * 5;
            below[3 * (x + step) + c] += error[c];
        }
    }
    std::swap(s.errorHere, s.errorNext);
    s.leftToRight = !s.leftToRight;
}

KitStatus WuQuantizer::quantize(const KitImage& in, KitImage& out, int colours, bool dither) {
    out.free();
    if (in.depth != 24 || !in.pixels || !in.green || !in.blue ||
        !KitImage::sizeAllowed(in.width, in.height))
        return KitStatus::failure("not a true-colour picture");
    WuQuantizer quantizer(colours, dither);
    KitStatus status = quantizer.start();
    if (!status) return status;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(in.width) * 3]);
    if (!row) return KitStatus::failure("out of memory");
    auto interleave = [&](int y) {
        const size_t at = size_t(y) * in.rowStride();
        for (int x = 0; x < in.width; ++x) {
            row[3 * x] = in.pixels[at + x];
            row[3 * x + 1] = in.green[at + x];
            row[3 * x + 2] = in.blue[at + x];
        }
    };
    for (int y = 0; y < in.height; ++y) {
        interleave(y);
        quantizer.count(row.get(), in.width, y);
    }
    status = quantizer.choose(in.width, in.height, out);
    if (!status) return status;
    for (int y = 0; y < in.height; ++y) {
        interleave(y);
        quantizer.map(row.get(), in.width, out.pixels + size_t(y) * in.width);
    }
    return KitStatus::success();
}
