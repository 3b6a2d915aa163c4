#pragma once

#include <memory>

class Brush;
class BrushTransformer;
class DrawArea;
struct DrawSettings;

// The six temporary brush slots. Pressing a filled slot swaps the current brush with the
// stored one; pressing an empty slot stores a copy of the current brush.
class BrushStore {
public:
    static constexpr int kSlots = 6;

    // settings and transformer are the buffer set's: the current brush lives in the settings,
    // and a brush taken out of the store becomes the transformer's base.
    BrushStore(DrawSettings* settings, BrushTransformer* transformer);
    ~BrushStore();
    BrushStore(const BrushStore&) = delete;
    BrushStore& operator=(const BrushStore&) = delete;

    // Nothing for a slot number outside 0..5.
    void exchange(int i);
    // Slot i's image, or null when the slot is empty (or i is outside 0..5).
    DrawArea* imageOf(int i) const;
    // Slot i's mask (1 where the brush lays a pixel down), or null like imageOf.
    DrawArea* maskOf(int i) const;

private:
    DrawSettings* settings_;
    BrushTransformer* transformer_;
    std::unique_ptr<Brush> slots_[kSlots]; // null while the slot is empty
};
