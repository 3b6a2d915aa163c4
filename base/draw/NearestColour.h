#pragma once

#include <cstdint>
#include <vector>

class Palette;

// Answers Palette::nearest (same distance, lowest index on ties) for many colours of one
// palette. The entries are kept sorted by red, and a search walks outwards from the colour's
// red, stopping where the red difference alone exceeds the best distance found.
class NearestColour {
public:
    NearestColour() = default;
    explicit NearestColour(const Palette& palette) { load(palette); }

    // Takes the entries of palette; keeps its storage, so reloading a palette of the same
    // size does not allocate.
    void load(const Palette& palette);

    // Index of the entry nearest (red, green, blue) (16-bit components), -1 without entries.
    int find(int red, int green, int blue) const;

private:
    struct Entry {
        int32_t red, green, blue, index;
    };
    std::vector<Entry> entries_; // ascending red
};
