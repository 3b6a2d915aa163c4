#include "base/draw/NearestColour.h"

#include "palette/Palette.h"

#include <algorithm>

namespace {

// The palette's distance of one component: ((|d| / 8) * |d|) / 8, which fits 32 bits for
// 16-bit components and grows with |d|.
inline int32_t part(int32_t d) {
    d = d < 0 ? -d : d;
    return ((d >> 3) * d) >> 3;
}

} // namespace

void NearestColour::load(const Palette& palette) {
    entries_.resize(palette.count());
    for (int i = 0; i < palette.count(); ++i) {
        Color c = palette.colorAt(i);
        entries_[i] = Entry{c.red(), c.green(), c.blue(), i};
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.red != b.red ? a.red < b.red : a.index < b.index;
    });
}

int NearestColour::find(int red, int green, int blue) const {
    const int n = static_cast<int>(entries_.size());
    if (n == 0) return -1;
    int32_t best = INT32_MAX;
    int bestIndex = -1;
    auto consider = [&](const Entry& e) {
        int32_t d = part(e.red - red) + part(e.green - green) + part(e.blue - blue);
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    const int start =
        static_cast<int>(std::lower_bound(entries_.begin(), entries_.end(), red,
                                          [](const Entry& e, int r) { return e.red < r; }) -
                         entries_.begin());
    // Upwards and downwards from the colour's red; an entry whose red distance alone is
    // larger than the best cannot win or tie, nor can any entry beyond it.
    int up = start, down = start - 1;
    while (up < n || down >= 0) {
        if (up < n) {
            if (part(entries_[up].red - red) > best)
                up = n;
            else
                consider(entries_[up++]);
        }
        if (down >= 0) {
            if (part(entries_[down].red - red) > best)
                down = -1;
            else
                consider(entries_[down--]);
        }
    }
    return bestIndex;
}
